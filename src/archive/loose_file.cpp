/*
 * Turns a script's file name into a path on disk, first as spelled, then by walking down one
 * component at a time and listing a folder only where the spelling differs.
 */
#include "archive/loose_file.h"

#include "base/unicode.h"

#include <string>
#include <system_error>

namespace quorin {

std::optional<std::filesystem::path> resolve_loose_file(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  std::string slashed(name);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  const fs::path relative(slashed);
  const fs::path exact = folder / relative;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;

  fs::path current = relative.is_absolute() ? relative.root_path() : folder;
  for (const fs::path& part : relative.relative_path()) {
    const std::string want = part.string();
    // A directory listing never contains "." or "..", so these are appended unmatched.
    if (want.empty() || want == "." || want == "..") {
      current /= part;
      continue;
    }
    // An exact spelling wins over other spellings, and spares the listing.
    if (fs::exists(current / part, ec)) {
      current /= part;
      continue;
    }
    const std::string folded = ascii_lower(want);
    std::optional<fs::path> found;
    // A folder that cannot be listed sets ec and ends the loop, which counts as no match.
    for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
      // Several spellings may exist on a case-sensitive disk: take the same one every time.
      if (ascii_lower(it->path().filename().string()) == folded && (!found || it->path() < *found)) {
        found = it->path();
      }
    }
    if (!found) return std::nullopt;
    current = *found;
  }
  return current;
}

}  // namespace quorin
