// Whole-file reads with a size cap per kind of file, and crash-safe writes.
#pragma once

#include "base/error.h"
#include "base/log.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quorin {

// What a file is read for. Each kind has a size cap far above anything a real game holds, so that a
// file linked to an endless device or filled by mistake is refused instead of eating all memory.
enum class FileKind : uint8_t {
  Settings,   // quorin.cfg
  Save,       // save slots
  Subtitles,  // subtitle texts
  Script,     // Lua text and precompiled chunks
  Picture,    // loose JPEG and TGA files
  Sound,      // loose Ogg Vorbis files
  Any,        // cutscenes and anything else; the largest cap
};

uint64_t max_file_bytes(FileKind kind);

// Reads a whole regular file of at most max_file_bytes(kind). The open never blocks, so a FIFO cannot
// hang the caller; FIFOs, devices and folders are refused (checked on the open descriptor, so a
// symlink cannot slip past). Errors read "read {path}" with the OS error, "not a regular file" or
// "larger than {cap} bytes" as the cause.
Result<std::vector<uint8_t>> read_file(const std::filesystem::path& path, FileKind kind = FileKind::Any);

// read_file for callers that go on without the file: a missing file gives none silently, any other
// failure is logged as a warning on `target` first.
std::optional<std::vector<uint8_t>> read_file_or_warn(const std::filesystem::path& path, FileKind kind,
                                                      log::Target target);

// Creates the parent folders, writes the bytes to a temporary file in the same folder, flushes it
// to disk and renames it over `path`: a crash or a full disk never leaves a half-written file, and
// the previous file stays intact on any failure.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// The file whose write a temporary of write_file_atomically was for ("quorin.cfg" for
// "quorin.cfg.tmp-a1B2c3"), or none when `file_name` is not such a temporary.
std::optional<std::string_view> temporary_file_target(std::string_view file_name);

// No write takes this long, so a temporary last written earlier was left by a write that was killed;
// a younger one may be another running copy's write in progress.
inline constexpr std::chrono::minutes STALE_TEMPORARY_AGE{5};

// Removes the temporaries that writes killed mid-way left in `folder`, for the targets `owned`
// accepts, once they are `min_age` old; other files stay. Returns how many were removed.
size_t remove_stale_temporaries(const std::filesystem::path& folder,
                                const std::function<bool(std::string_view target)>& owned,
                                std::chrono::seconds min_age = STALE_TEMPORARY_AGE);

}  // namespace quorin
