// index/word_index.h: WordIndex, the loaded word list with its suffix trie, and load_word_list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "index/suffix_trie.h"

namespace lexfind {

struct WordIndex {
  // The LF-ended lines of the last word list loaded with success, in file order, CR bytes
  // removed. A word's position is its WordId; empty lines and lines without letters keep theirs.
  std::vector<std::string> words;
  // The suffix trie of `words`; node 0 is the root. Empty until the first successful load.
  std::vector<TrieNode> nodes;
  // The entries of every node, node after node; TrieNode::entries says which are whose.
  std::vector<WordRef> entry_pool;
};

// The entries of one node, in ascending word order: begin(), end(), size(), empty().
struct EntrySpan {
  const WordRef* first;
  const WordRef* last;
  const WordRef* begin() const { return first; }
  const WordRef* end() const { return last; }
  std::size_t size() const { return static_cast<std::size_t>(last - first); }
  bool empty() const { return first == last; }
};

inline EntrySpan entries_of(const WordIndex& index, NodeIndex node) {
  const EntryRange range = index.nodes[node].entries;
  const WordRef* first = index.entry_pool.data() + range.first;
  return EntrySpan{first, first + range.count};
}

// Reads the file at `path` whole and makes its lines the new contents of `index`, trie rebuilt.
// Returns false, with `index` unchanged, when the file cannot be opened, measured or read in
// full, or is 4 GiB or larger (word and node numbers are 32-bit). Running out of memory raises
// std::bad_alloc, and so does a list whose words or trie would outgrow the memory budget
// (memory_budget.h); the new words and trie are built aside and swapped in only once complete,
// so then too `index` keeps the earlier list and stays searchable.
bool load_word_list(WordIndex& index, const char* path);

// The words of a file's bytes: every LF ends a word, CR bytes are dropped wherever they stand,
// the bytes after the last LF are not a word. Raises std::bad_alloc, before building anything,
// when the words would outgrow the memory budget.
std::vector<std::string> split_lines(const char* bytes, std::size_t size);

}  // namespace lexfind
