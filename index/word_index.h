// index/word_index.h: WordIndex, the loaded word list with its suffix trie, and load_word_list.
#pragma once

#include <cstddef>
#include <memory>

#include "index/position_index.h"
#include "index/suffix_trie.h"
#include "index/word_file.h"
#include "index/word_text.h"

namespace lexfind {

struct WordIndex {
  // The LF-ended lines of the last word list loaded with success, in file order, CR bytes
  // removed, and the words of the trie's whole-word entries again in their order (row_bytes). A
  // word's position is its WordId; empty lines and lines without letters keep theirs. Shared with
  // the result lists taken from it. Null until the first successful load.
  std::shared_ptr<const WordText> words;
  // The suffix trie of `words`. Empty until the first successful load.
  SuffixTrie trie;
  // Which whole words of each length hold which letter where, over the trie's whole-word entries.
  PositionIndex positions;
};

// The index of `words`: the trie, then the position index over it. Every array is charged to
// `allowance` (std::bad_alloc when one does not fit).
WordIndex index_words(WordText words, LoadAllowance& allowance);

// Reads the file at `path` whole and makes its lines the new contents of `index`, trie rebuilt.
// Returns false, with `index` unchanged, when the file cannot be opened, measured or read in
// full, is a directory, gives more bytes than measured, or is 4 GiB or larger (word and node
// numbers are 32-bit). Running out of memory raises
// std::bad_alloc, and so does a list whose words or trie would not fit in what a load may take
// (memory_budget.h), before the memory is asked for; the new words and trie are built aside and
// put in place only once complete, so then too `index` keeps the earlier list.
bool load_word_list(WordIndex& index, const char* path);

// The same, telling why a file was not read.
ReadStatus load_word_file(WordIndex& index, const char* path);

// Makes the `size` bytes at `bytes` the new contents of `index`, as a file of those bytes
// would: copied first, so the caller keeps its buffer. TOO_LARGE for 4 GiB or more, with `index`
// unchanged; memory as for a file.
ReadStatus load_word_bytes(WordIndex& index, const char* bytes, std::size_t size);

}  // namespace lexfind
