#include "index/word_index.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "index/memory_budget.h"
#include "index/word_file.h"

namespace lexfind {

namespace {

// The words of `bytes` and their index, put in place of `index` once complete.
void replace_words(WordIndex& index, std::unique_ptr<char[]> bytes, std::size_t size,
                   LoadAllowance& allowance) {
  WordIndex loaded = index_words(split_lines(std::move(bytes), size, allowance), allowance);
  index = std::move(loaded);
}

}  // namespace

bool load_word_list(WordIndex& index, const char* path) {
  return load_word_file(index, path) == ReadStatus::OK;
}

ReadStatus load_word_file(WordIndex& index, const char* path) {
  LoadAllowance allowance;
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  const ReadStatus read = read_word_file(path, allowance, bytes, size);
  if (read != ReadStatus::OK) return read;
  replace_words(index, std::move(bytes), size, allowance);
  return ReadStatus::OK;
}

ReadStatus load_word_bytes(WordIndex& index, const char* bytes, std::size_t size) {
  if (static_cast<std::uint64_t>(size) > std::numeric_limits<std::uint32_t>::max()) {
    return ReadStatus::TOO_LARGE;
  }
  LoadAllowance allowance;
  std::unique_ptr<char[]> copy = charged_bytes(size, allowance);
  if (size != 0) std::memcpy(copy.get(), bytes, size);
  replace_words(index, std::move(copy), size, allowance);
  return ReadStatus::OK;
}

WordIndex index_words(WordText words, LoadAllowance& allowance) {
  WordIndex index;
  index.trie = build_trie(words, allowance);
  lay_out_rows(words, std::move(index.trie.word_entries), allowance);
  index.words = std::make_shared<const WordText>(std::move(words));
  index.positions = build_position_index(*index.words, index.trie, allowance);
  return index;
}

}  // namespace lexfind
