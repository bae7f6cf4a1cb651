#include "index/word_file.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

#include "index/memory_budget.h"

namespace lexfind {

namespace {

// Closes the word list on every way out, an allocation failure included.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool read_word_file(const char* path, std::unique_ptr<char[]>& bytes, std::size_t& size) {
  FileHandle file(std::fopen(path, "rb"));
  if (!file) return false;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file.get());
  // A size the runtime cannot tell, or one beyond 32 bits, is refused: taken as 32 bits it would
  // wrap and a part of the file would pass for the whole.
  if (end < 0 || static_cast<unsigned long long>(end) > std::numeric_limits<std::uint32_t>::max()) {
    return false;
  }
  const std::size_t file_size = static_cast<std::size_t>(end);
  // A file too large for memory is refused as running out of memory is, before it is read.
  if (!word_list_fits_budget(file_size)) throw std::bad_alloc();
  std::unique_ptr<char[]> buffer(new char[file_size == 0 ? 1 : file_size]);
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
  if (std::fread(buffer.get(), 1, file_size, file.get()) != file_size) return false;
  bytes = std::move(buffer);
  size = file_size;
  return true;
}

}  // namespace lexfind
