#include "index/word_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "index/huge_pages.h"
#include "index/memory_budget.h"
#include "index/word_file.h"

namespace lexfind {

std::vector<std::string> split_lines(const char* bytes, std::size_t size) {
  // Counted first: a list too large for memory is refused before it is built (as running out of
  // memory is), and the list is allocated once instead of growing and moving its strings.
  const std::size_t line_count = static_cast<std::size_t>(std::count(bytes, bytes + size, '\n'));
  if (!word_list_fits_budget(size, line_count)) throw std::bad_alloc();
  std::vector<std::string> words;
  words.reserve(line_count);
  advise_huge_pages(words.data(), words.capacity() * sizeof(std::string));
  std::size_t start = 0;
  while (start < size) {
    const void* lf = std::memchr(bytes + start, '\n', size - start);
    if (lf == nullptr) break;  // the bytes after the last LF are not a word
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes);
    if (std::memchr(bytes + start, '\r', end - start) == nullptr) {
      words.emplace_back(bytes + start, end - start);
    } else {
      std::string word;
      word.reserve(end - start);
      for (std::size_t k = start; k < end; ++k) {
        if (bytes[k] != '\r') word.push_back(bytes[k]);
      }
      words.push_back(std::move(word));
    }
    start = end + 1;
  }
  return words;
}

bool load_word_list(WordIndex& index, const char* path) {
  std::unique_ptr<char[]> buffer;
  std::size_t size = 0;
  if (!read_word_file(path, buffer, size)) return false;

  WordIndex fresh;
  fresh.words = split_lines(buffer.get(), size);
  buffer.reset();
  build_trie(fresh);
  std::swap(index.words, fresh.words);
  std::swap(index.nodes, fresh.nodes);
  std::swap(index.entry_pool, fresh.entry_pool);
  return true;
}

}  // namespace lexfind
