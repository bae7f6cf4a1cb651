#include "index/word_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lexfind {

namespace {

// Closes the word list on every way out, an allocation failure included.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

#ifdef _WIN32

// The file named by `path` read as UTF-8, which many hosts hand over, when the path holds a
// byte above 127 and is valid UTF-8 throughout; null otherwise. The C runtime reads a narrow
// name in the ANSI code page, where such a name is a different one, or none.
std::FILE* open_by_utf8_name(const char* path) {
  bool non_ascii = false;
  for (const char* byte = path; *byte != '\0' && !non_ascii; ++byte) {
    non_ascii = static_cast<unsigned char>(*byte) > 127;
  }
  if (!non_ascii) return nullptr;
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (length <= 0) return nullptr;  // not UTF-8
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, &wide[0], length) != length) {
    return nullptr;
  }
  return _wfopen(wide.c_str(), L"rb");
}

// The path's bytes as the C runtime reads them first, so that every name that opened before
// opens the same file now; the UTF-8 reading only where that finds nothing.
std::FILE* open_word_file(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  return file != nullptr ? file : open_by_utf8_name(path);
}

// The size in 64 bits: `long` has 32 on Windows, where ftell would fail or wrap at 2 or 4 GiB.
long long file_end(std::FILE* file) {
  if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
  return _ftelli64(file);
}

// Why no file opened under `path`: Windows refuses to open a directory as a file, with the
// error of a file that may not be read.
ReadStatus open_failure(const char* path) {
  const int error = errno;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return ReadStatus::IS_DIRECTORY;
  }
  if (error == ENOENT) return ReadStatus::NOT_FOUND;
  if (error == EACCES) return ReadStatus::ACCESS_DENIED;
  return ReadStatus::READ_FAILED;
}

#else

// Opened without waiting: opening a FIFO that nobody writes would wait for a writer for ever,
// and the host with it. Reads then wait as usual (a FIFO is refused anyway, as it cannot be
// measured).
std::FILE* open_word_file(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* file =
      flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ? nullptr : fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

long long file_end(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  return std::ftell(file);
}

ReadStatus open_failure(const char*) {
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
      return ReadStatus::NOT_FOUND;
    case EACCES:
    case EPERM:
      return ReadStatus::ACCESS_DENIED;
    case EISDIR:
      return ReadStatus::IS_DIRECTORY;
    default:
      return ReadStatus::READ_FAILED;
  }
}

#endif

// Why a read came short: reading a directory fails with EISDIR on POSIX systems.
ReadStatus read_failure(std::FILE* file) {
  return std::ferror(file) && errno == EISDIR ? ReadStatus::IS_DIRECTORY : ReadStatus::READ_FAILED;
}

// `status`, unless the file is a directory, whose end a POSIX system may put anywhere (0, or
// far beyond 4 GiB): a byte read from the start tells.
ReadStatus unless_directory(std::FILE* file, ReadStatus status) {
  char first;
  errno = 0;
  if (std::fseek(file, 0, SEEK_SET) == 0 && std::fread(&first, 1, 1, file) == 0 &&
      read_failure(file) == ReadStatus::IS_DIRECTORY) {
    return ReadStatus::IS_DIRECTORY;
  }
  return status;
}

}  // namespace

ReadStatus read_word_file(const char* path, LoadAllowance& allowance,
                          std::unique_ptr<char[]>& bytes, std::size_t& size) {
  errno = 0;
  FileHandle file(open_word_file(path));
  // A directory never passes for an empty list, whatever its end says (0 under /proc): Windows
  // does not open it, and on POSIX systems reading it fails (EISDIR), which the checks below
  // refuse.
  if (!file) return open_failure(path);
  const long long end = file_end(file.get());
  if (end < 0) return unless_directory(file.get(), ReadStatus::READ_FAILED);
  // A size beyond 32 bits is refused: taken as 32 bits it would wrap and a part of the file
  // would pass for the whole.
  if (static_cast<unsigned long long>(end) > std::numeric_limits<std::uint32_t>::max()) {
    return unless_directory(file.get(), ReadStatus::TOO_LARGE);
  }
  const std::size_t file_size = static_cast<std::size_t>(end);
  // A file too large for memory is refused as running out of memory is, before it is read. Its
  // bytes become the words' own, so the charge stays.
  std::unique_ptr<char[]> buffer = charged_bytes(file_size, allowance);
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return ReadStatus::READ_FAILED;
  errno = 0;
  if (std::fread(buffer.get(), 1, file_size, file.get()) != file_size)
    return read_failure(file.get());
  // The file must end where it was measured to end. Files under /proc measure 0 bytes and hold
  // text, /dev/zero measures 0 and never ends, a file being written grows: a file that gives
  // more bytes than measured, or fewer, is refused rather than taken in part.
  char past_end;
  if (std::fread(&past_end, 1, 1, file.get()) != 0 || !std::feof(file.get())) {
    return read_failure(file.get());
  }
  bytes = std::move(buffer);
  size = file_size;
  return ReadStatus::OK;
}

}  // namespace lexfind
