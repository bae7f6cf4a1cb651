#include "index/word_index.h"

#include <utility>

#include "index/memory_budget.h"
#include "index/word_file.h"

namespace lexfind {

bool load_word_list(WordIndex& index, const char* path) {
  LoadAllowance allowance;
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  if (!read_word_file(path, allowance, bytes, size)) return false;
  auto words = std::make_shared<WordText>(split_lines(std::move(bytes), size, allowance));
  SuffixTrie trie = build_trie(*words, allowance);
  index.words = std::move(words);
  index.trie = std::move(trie);
  return true;
}

}  // namespace lexfind
