/*
 * Opens an archive, loads its whole directory into a hash index, and later reads single entries
 * from the file on demand. Opening checks the file type, the header, and that the directory fits
 * before allocating for it; an entry's own range is checked only when it is read. The descriptor
 * passes from the opening function's guard to the ResourceArchive, which closes it. Reads are
 * positional and leave the file offset alone, so they need no order among themselves.
 */
#include "archive/resource_archive.h"

#include "base/unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quorin {
namespace {

// Assembled byte by byte, so it works at any alignment and on any host byte order.
uint32_t load_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads exactly `size` bytes at `offset`; false on an error or an early end of file.
bool read_exact(int fd, uint64_t offset, uint8_t* out, uint64_t size, int& err) {
  err = 0;
  while (size > 0) {
    // pread may return fewer bytes than asked, hence the loop, which moves on by what came.
    ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // End of file: err stays 0, which is how callers tell a short file from an OS error.
    if (n == 0) return false;
    out += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<uint64_t>(n);
  }
  return true;
}

// Picks the cause by err: an errno value becomes the OS error labelled with `what`; 0 means there
// is no OS error, and `what` itself is the cause.
Error read_error(const std::filesystem::path& path, int err, std::string_view what) {
  Error e("read " + path.string());
  return err != 0 ? std::move(e).with_cause(Error::from_errno(std::string(what), err))
                  : std::move(e).with_cause(std::string(what));
}

// Length of the valid UTF-8 prefix of a sequence starting at s[0] (0 when s[0] cannot start one),
// and whether the whole sequence is there.
size_t utf8_valid_prefix(std::string_view s, bool& complete) {
  const auto b0 = static_cast<uint8_t>(s[0]);
  size_t need;
  // Allowed range of the second byte. The lead bytes E0, ED, F0 and F4 narrow it to shut out
  // overlong forms, surrogates and values above U+10FFFF.
  uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    complete = false;
    return 0;
  }
  size_t got = 1;
  while (got < need && got < s.size()) {
    const auto b = static_cast<uint8_t>(s[got]);
    if (b < lo || b > hi) break;
    // Only the second byte has a special range; later ones take the full 80 to BF.
    lo = 0x80;
    hi = 0xBF;
    ++got;
  }
  complete = got == need;
  return got;
}

}  // namespace

std::string decode_archive_name(std::string_view raw) {
  // With no NUL, find gives npos and substr keeps all of the bytes.
  raw = raw.substr(0, raw.find('\0'));
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    if (static_cast<uint8_t>(raw[i]) < 0x80) {
      out.push_back(raw[i++]);
      continue;
    }
    bool complete = false;
    const size_t n = utf8_valid_prefix(raw.substr(i), complete);
    if (complete) {
      out.append(raw.substr(i, n));
      i += n;
    } else {
      append_utf8(out, U'\uFFFD');
      // The valid part of a broken sequence goes as one unit: E2 82 41 gives one U+FFFD for E2 82,
      // then "A". A byte that cannot start a sequence has n == 0 and must still advance by one, or
      // the loop would never end.
      i += n == 0 ? 1 : n;
    }
  }
  return out;
}

Error open_error_context(const std::filesystem::path& path, int errnum) {
  return Error::from_errno("open " + path.string(), errnum);
}

ResourceArchive::ResourceArchive(std::filesystem::path path, int fd, uint64_t file_size, ArchiveIndex index)
    : path_(std::move(path)), fd_(fd), file_size_(file_size), index_(std::move(index)) {}

// Leaves -1 in the source, so its destructor does not close the descriptor that this object now
// owns.
ResourceArchive::ResourceArchive(ResourceArchive&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      file_size_(other.file_size_),
      index_(std::move(other.index_)) {}

ResourceArchive& ResourceArchive::operator=(ResourceArchive&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    file_size_ = other.file_size_;
    index_ = std::move(other.index_);
  }
  return *this;
}

ResourceArchive::~ResourceArchive() {
  if (fd_ >= 0) ::close(fd_);
}

// The pointer goes into the index, so it is valid only while this archive lives and is not
// assigned to.
const ArchiveEntry* ResourceArchive::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &it->second;
}

Result<ResourceArchive> open_resource_archive(const std::filesystem::path& path) {
  int fd;
  do {
    // O_NONBLOCK: a FIFO without a writer would otherwise hang the open; regular files ignore it.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return open_error_context(path, errno);

  // Closes the file on each early return below; it is disarmed once the archive takes over.
  struct FdGuard {
    int fd;
    ~FdGuard() {
      if (fd >= 0) ::close(fd);
    }
  } guard{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) return read_error(path, errno, "stat");
  if (!S_ISREG(st.st_mode)) return read_error(path, 0, "not a regular file");
  const uint64_t file_size = static_cast<uint64_t>(st.st_size);

  uint8_t header[ARCHIVE_HEADER_SIZE];
  int err = 0;
  if (!read_exact(fd, 0, header, ARCHIVE_HEADER_SIZE, err)) {
    return read_error(path, err, "file ends inside the archive header");
  }
  if (std::memcmp(header, ARCHIVE_MAGIC.data(), ARCHIVE_MAGIC.size()) != 0) {
    return Error(path.string() + " is not a QUorin resource file");
  }

  const uint64_t count = load_u32(header + 256);
  // A 32-bit count times 92 fits easily in 64 bits, so the product cannot wrap and slip past the
  // size check.
  const uint64_t dir_size = count * ARCHIVE_ENTRY_SIZE;
  if (file_size - ARCHIVE_HEADER_SIZE < dir_size) {
    return read_error(path, 0, "directory of " + std::to_string(count) + " entries runs past the end of the file");
  }
  std::vector<uint8_t> dir(dir_size);
  if (!read_exact(fd, ARCHIVE_HEADER_SIZE, dir.data(), dir_size, err)) {
    return read_error(path, err, "file ends inside the archive directory");
  }

  ArchiveIndex index;
  index.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = dir.data() + i * ARCHIVE_ENTRY_SIZE;
    std::string name = decode_archive_name(std::string_view(reinterpret_cast<const char*>(e), ARCHIVE_NAME_SIZE));
    ArchiveEntry entry{load_u32(e + 84), load_u32(e + 88), asset_kind_from_type(load_u32(e + 80))};
    index.insert_or_assign(std::move(name), entry);
  }
  // From here the archive owns the descriptor; a guard still armed would close it under the
  // returned object.
  guard.fd = -1;
  return ResourceArchive(path, fd, file_size, std::move(index));
}

std::optional<std::vector<uint8_t>> read_archive_entry(const ResourceArchive& archive, std::string_view name) {
  const ArchiveEntry* entry = archive.find(name);
  // Compared by subtraction, after checking that the offset lies within the file, so the unsigned
  // difference cannot wrap. An entry of size 0 at the very end passes and gives an empty vector,
  // not none.
  if (entry == nullptr) return std::nullopt;
  // Offsets and sizes are 32-bit, so their sum cannot overflow 64 bits.
  if (entry->offset > archive.file_size_ || archive.file_size_ - entry->offset < entry->size) return std::nullopt;
  std::vector<uint8_t> bytes(entry->size);
  int err = 0;
  if (!read_exact(archive.fd_, entry->offset, bytes.data(), entry->size, err)) return std::nullopt;
  return bytes;
}

}  // namespace quorin
