/*
 * Reads whole files under a size cap chosen by kind, and replaces files by filling a temporary
 * beside the target and renaming it into place. Both public readers go through read_capped and
 * differ in how they report failure. temporary_file_target reverses the naming used by the writer,
 * which lets remove_stale_temporaries find what an interrupted write left behind.
 */
#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>

namespace quorin {
namespace {

// Closes a descriptor on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Leaves -1 behind, so the destructor cannot close a number that the system may have handed out
  // again.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

uint64_t max_file_bytes(FileKind kind) {
  constexpr uint64_t MIB = uint64_t{1} << 20;
  switch (kind) {
    case FileKind::Settings:
      return MIB;
    case FileKind::Save:
      return 16 * MIB;
    case FileKind::Subtitles:
      return 4 * MIB;
    case FileKind::Script:
      return 64 * MIB;
    case FileKind::Picture:
      return 128 * MIB;
    case FileKind::Sound:
      return 256 * MIB;
    case FileKind::Any:
      break;
  }
  return 2048 * MIB;
}

namespace {

// The OS error of the open, when that is where the read failed; for telling a missing file apart.
Result<std::vector<uint8_t>> read_capped(const std::filesystem::path& path, FileKind kind, int& open_errno) {
  const auto fail = [&](int err) { return Error::from_errno(fmt::format("read {}", path.string()), err); };
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // Set only when the open itself fails; callers start it at 0, so later failures are not
    // mistaken for a missing file.
    open_errno = errno;
    return fail(errno);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(errno);
  // Asked of the open descriptor and not the path, so the answer is about the very file being
  // read.
  if (!S_ISREG(st.st_mode)) return Error(fmt::format("read {}", path.string())).with_cause("not a regular file");
  const uint64_t cap = max_file_bytes(kind);
  const auto too_large = [&] {
    return Error(fmt::format("read {}", path.string())).with_cause(fmt::format("larger than {} bytes", cap));
  };
  if (static_cast<uint64_t>(st.st_size) > cap) return too_large();
  // Non-blocking mode was needed for the open alone; the reads go back to blocking.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);

  // One spare byte shows whether the file grew past its stat size; it may grow up to the cap.
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  for (;;) {
    // A file of 100 bytes starts with a buffer of 101. If that fills, it doubles to 202, and so on
    // up to cap + 1, where the one byte too many proves the file too large. A stat size of 0 still
    // gives a buffer of 1, so doubling works.
    if (done == bytes.size()) {
      if (done > cap) return too_large();
      bytes.resize(static_cast<size_t>(std::min<uint64_t>(cap + 1, uint64_t{done} * 2)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > cap) return too_large();
  bytes.resize(done);
  return bytes;
}

constexpr std::string_view TEMP_MARK = ".tmp-";
constexpr size_t TEMP_UNIQUE_CHARS = 6;  // the XXXXXX of mkstemp

}  // namespace

Result<std::vector<uint8_t>> read_file(const std::filesystem::path& path, FileKind kind) {
  int open_errno = 0;
  return read_capped(path, kind, open_errno);
}

std::optional<std::vector<uint8_t>> read_file_or_warn(const std::filesystem::path& path, FileKind kind,
                                                      log::Target target) {
  int open_errno = 0;
  auto bytes = read_capped(path, kind, open_errno);
  if (bytes) return std::move(bytes).value();
  // A missing file, or a path that leads through something other than a folder, counts as plain
  // absence and stays quiet.
  if (open_errno != ENOENT && open_errno != ENOTDIR) log::warn(target, "{}", bytes.error().full());
  return std::nullopt;
}

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary must share the target's folder, since a rename cannot cross file systems. A bare
  // file name has no parent and uses the current folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Error cause(fmt::format("create {}", folder.string()));
    // Nested so that it reads "write P: create F: reason".
    return Error(fmt::format("write {}", path.string())).with_cause(std::move(cause).with_cause(ec.message()));
  }

  std::string tmp = path.string() + std::string(TEMP_MARK) + std::string(TEMP_UNIQUE_CHARS, 'X');
  // mkstemp replaces the X characters in tmp itself, so tmp holds the real name from here on.
  Fd fd(::mkstemp(tmp.data()));
  if (fd.get() < 0) return Error::from_errno(fmt::format("write {}", path.string()), errno);

  // Takes the error number by value, before unlink can overwrite errno. The target has not been
  // touched at any point where this runs.
  const auto fail = [&](int err) {
    ::unlink(tmp.c_str());
    return Error::from_errno(fmt::format("write {}", path.string()), err);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    // A write may take fewer bytes than offered; the loop goes on from there.
    done += static_cast<size_t>(n);
  }
  // mkstemp creates the file for its owner only, so the mode is widened. The sync has to precede
  // the rename, or a power loss could leave the target's name on incomplete contents.
  if (::fchmod(fd.get(), 0644) != 0 || ::fsync(fd.get()) != 0) return fail(errno);
  // Closed by hand because close can report a late write error, which the destructor would drop.
  if (::close(fd.release()) != 0) return fail(errno);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno);
  // The rename itself lasts through a power loss only once the folder is on disk too. The file is in
  // place either way, so a folder that cannot be synced (some file systems refuse) is no failure.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

std::optional<std::string_view> temporary_file_target(std::string_view file_name) {
  // Names of 11 characters or fewer leave no room for a target before the mark, and the
  // subtraction below would wrap for the shorter ones.
  if (file_name.size() <= TEMP_MARK.size() + TEMP_UNIQUE_CHARS) return std::nullopt;
  // For "save.dat.tmp-a1B2c3", 19 characters long, the mark is at 19 - 6 - 5 = 8 and the result is
  // "save.dat", a view into the caller's string.
  const size_t mark = file_name.size() - TEMP_UNIQUE_CHARS - TEMP_MARK.size();
  if (file_name.substr(mark, TEMP_MARK.size()) != TEMP_MARK) return std::nullopt;
  const std::string_view unique = file_name.substr(mark + TEMP_MARK.size());
  const bool mkstemp_chars = std::all_of(unique.begin(), unique.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  if (!mkstemp_chars) return std::nullopt;
  return file_name.substr(0, mark);
}

size_t remove_stale_temporaries(const std::filesystem::path& folder,
                                const std::function<bool(std::string_view target)>& owned,
                                std::chrono::seconds min_age) {
  namespace fs = std::filesystem;
  size_t removed = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  // A folder that cannot be opened or read further ends the loop without an error; the count so
  // far is returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto target = temporary_file_target(name);
    std::error_code type_ec;
    if (!target || !owned(*target) || !it->is_regular_file(type_ec)) continue;
    std::error_code time_ec;
    const auto written = it->last_write_time(time_ec);
    // A recent temporary may belong to a write still in progress, so it stays, as does one whose
    // age cannot be read.
    if (time_ec || now - written < min_age) continue;
    std::error_code rm_ec;
    if (fs::remove(it->path(), rm_ec)) ++removed;
  }
  return removed;
}

}  // namespace quorin
