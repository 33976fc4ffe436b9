// qrpack: makes, lists and unpacks "QUorin resource file" archives.
//   qrpack create out.res file...       entries named by file name, type from the extension
//   qrpack list archive.res             one line per entry: offset, size, kind, name
//   qrpack extract archive.res dir [name...]
#include "archive/archive_writer.h"
#include "archive/resource_archive.h"
#include "base/file_io.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quorin::ArchiveEntry;

constexpr const char* USAGE =
    "usage: qrpack create out.res file...\n"
    "       qrpack list archive.res\n"
    "       qrpack extract archive.res dir [name...]\n";

// The kind's numeric value is the index, so the names must keep the order of AssetKind's
// enumerators and cover all of them.
const char* kind_name(quorin::AssetKind kind) {
  static constexpr const char* NAMES[] = {"jpg", "tga", "ogg", "srt", "other"};
  return NAMES[static_cast<int>(kind)];
}

int fail(const quorin::Error& error) {
  std::fprintf(stderr, "qrpack: %s\n", error.full().c_str());
  return 1;
}

// All inputs are read into memory and the archive is built before the output is written, so an
// unreadable input ends the command with the output path untouched. The first error decides the
// exit code.
int create(const fs::path& out, const std::vector<std::string_view>& files) {
  std::vector<quorin::ArchiveInput> inputs;
  for (std::string_view file : files) {
    const fs::path path(file);
    auto bytes = quorin::read_file(path);
    if (!bytes) return fail(bytes.error());
    // Directories are dropped from the entry name: art/sky.tga is stored as sky.tga, and so is
    // old/sky.tga.
    const std::string name = path.filename().string();
    inputs.push_back({name, quorin::archive_type_for_name(name), std::move(bytes).value()});
  }
  auto archive = quorin::build_archive(inputs);
  if (!archive) return fail(archive.error());
  const std::string_view bytes(reinterpret_cast<const char*>(archive->data()), archive->size());
  if (auto written = quorin::write_file_atomically(out, bytes); !written) return fail(written.error());
  return 0;
}

// Entries in file order, the way a reader of the listing expects them.
std::vector<std::pair<std::string_view, ArchiveEntry>> sorted_entries(const quorin::ResourceArchive& archive) {
  std::vector<std::pair<std::string_view, ArchiveEntry>> entries(archive.index().begin(), archive.index().end());
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    // Equal offsets fall back to the name, so the order does not depend on how the index iterates.
    return a.second.offset != b.second.offset ? a.second.offset < b.second.offset : a.first < b.first;
  });
  return entries;
}

int list(const fs::path& path) {
  auto archive = quorin::open_resource_archive(path);
  if (!archive) return fail(archive.error());
  for (const auto& [name, entry] : sorted_entries(*archive)) {
    // A string_view need not end in a zero byte, so the name is printed with an explicit length.
    std::printf("%10llu %10llu %-5s %.*s\n", static_cast<unsigned long long>(entry.offset),
                static_cast<unsigned long long>(entry.size), kind_name(entry.kind), static_cast<int>(name.size()),
                name.data());
  }
  return 0;
}

// Only plain file names are written, so a hostile archive cannot place files outside `dir`.
bool safe_name(std::string_view name) {
  // Both slash styles are refused on every platform: "sky.tga" passes, while "a/b", "a\b", ".."
  // and the empty name do not.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

// With no wanted names, every entry is extracted in file order; otherwise the given names are used
// in the order given. A bad name, a failed read or a failed write affects only that entry: the
// loop goes on, and the result is 1 if anything failed.
int extract(const fs::path& path, const fs::path& dir, const std::vector<std::string_view>& wanted) {
  auto archive = quorin::open_resource_archive(path);
  if (!archive) return fail(archive.error());
  std::vector<std::string_view> names;
  if (wanted.empty()) {
    for (const auto& [name, entry] : sorted_entries(*archive)) names.push_back(name);
  } else {
    names = wanted;
  }
  int status = 0;
  for (std::string_view name : names) {
    // The check comes before reading and applies to names from the command line as well as those
    // from the index.
    if (!safe_name(name)) {
      std::fprintf(stderr, "qrpack: skipping entry '%.*s': not a plain file name\n", static_cast<int>(name.size()),
                   name.data());
      status = 1;
      continue;
    }
    auto bytes = quorin::read_archive_entry(*archive, name);
    if (!bytes) {
      std::fprintf(stderr, "qrpack: cannot read entry '%.*s'\n", static_cast<int>(name.size()), name.data());
      status = 1;
      continue;
    }
    const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto written = quorin::write_file_atomically(dir / fs::path(name), data); !written) {
      // Here fail only prints and supplies the status 1; the loop still continues with the next
      // name.
      status = fail(written.error());
    }
  }
  return status;
}

}  // namespace

// Chooses the command by its word and argument count together, so "create out.res" without files
// falls through to the usage text. Exit code 2 means wrong usage, and 1 means the command itself
// failed.
int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "create") {
    return create(fs::path(args[1]), std::vector<std::string_view>(args.begin() + 2, args.end()));
  }
  if (args.size() == 2 && args[0] == "list") return list(fs::path(args[1]));
  if (args.size() >= 3 && args[0] == "extract") {
    // With exactly three arguments the range is empty, which extract takes as a request for
    // everything.
    return extract(fs::path(args[1]), fs::path(args[2]), std::vector<std::string_view>(args.begin() + 3, args.end()));
  }
  std::fputs(USAGE, stderr);
  return 2;
}
