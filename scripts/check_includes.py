#!/usr/bin/env python3
"""Fails on an #include that crosses to a module its CMake dependencies do not reach.

Usage: check_includes.py <module_graph.txt> <src folder>
The graph file is written by CMake: one module a line, "name folder sources deps" (lists
comma-separated, "-" when empty). A header belongs to the module that compiles the .cpp of the same name, else to
every module that has sources in its folder. A module may include its own headers and those of
every module it depends on, directly or through another.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def field(parts, i):
    return [p for p in parts[i].split(",") if p and p != "-"] if len(parts) > i else []


def load_graph(path):
    modules = {}
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if not parts:
            continue
        sources = [os.path.realpath(s) for s in field(parts, 2)]
        deps = [d.removeprefix("quorin::") for d in field(parts, 3) if d.startswith("quorin::")]
        modules[parts[0]] = (sources, deps)
    return modules


def reach(modules, name):
    seen, stack = {name}, [name]
    while stack:
        for dep in modules.get(stack.pop(), ([], []))[1]:
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def owners_of(path, by_stem, by_folder):
    stem = os.path.splitext(path)[0]
    return by_stem.get(stem) or by_folder.get(os.path.dirname(path), set())


def main(graph_path, src):
    src = os.path.realpath(src)
    modules = load_graph(graph_path)
    by_stem, by_folder = defaultdict(set), defaultdict(set)
    for name, (sources, _) in modules.items():
        for source in sources:
            by_stem[os.path.splitext(source)[0]].add(name)
            by_folder[os.path.dirname(source)].add(name)
    allowed = {name: reach(modules, name) for name in modules}

    files = set()
    for folder in by_folder:
        if folder.startswith(src + os.sep):
            files.update(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith((".h", ".cpp")))

    failures = []
    for path in sorted(files):
        users = owners_of(path, by_stem, by_folder)
        may_use = set().union(*(allowed[u] for u in users))
        for included in INCLUDE.findall(open(path, encoding="utf-8").read()):
            target = os.path.realpath(os.path.join(src, included))
            if not os.path.isfile(target):
                continue
            used = owners_of(target, by_stem, by_folder)
            if used and not used & may_use:
                failures.append(f"{os.path.relpath(path, src)}: includes \"{included}\" of {'/'.join(sorted(used))}, "
                                f"not a dependency of {'/'.join(sorted(users))}")
    for failure in failures:
        print(failure)
    print(f"{len(files)} files of {len(modules)} modules checked, {len(failures)} undeclared includes")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
