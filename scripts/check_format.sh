#!/usr/bin/env bash
# Fails when a C or C++ file differs from .clang-format. Usage: scripts/check_format.sh [--fix]
# Pinned to clang-format 14: other versions lay out some constructs differently.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tool=${CLANG_FORMAT:-clang-format-14}
folders=(src app tests bench fuzz tools)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${folders[@]}" | grep -E '\.(c|cc|cpp|h|hpp)$')
else
  mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' \
    -o -name '*.hpp' \) | sort)
fi
if [[ ${1:-} == --fix ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$tool" -i
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$tool" --dry-run --Werror 2>/dev/null; then
  echo "format: these files differ from .clang-format (scripts/check_format.sh --fix formats them):" >&2
  for f in "${files[@]}"; do
    "$tool" --dry-run --Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
  done
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format" >&2
