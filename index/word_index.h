// index/word_index.h: WordIndex, the loaded word list with its suffix trie, and load_word_list.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "index/position_index.h"
#include "index/score_cuts.h"
#include "index/scored_words.h"
#include "index/suffix_trie.h"
#include "index/word_file.h"
#include "index/word_text.h"

namespace lexfind {

// The rows of the words that hold a letter but do not begin with one, by the number of their
// letters, then their letters, then their line, and their position index: what the richer syntax
// searches beside the index's own rows (index/key_rows.h).
struct KeyRows {
  std::vector<WordId> row_words;
  PositionIndex positions;
};

// Where a list keeps its KeyRows once made: made on first use, by whichever thread gets there
// first (a thread that loses the race drops its own), and freed with the list.
struct KeyRowsSlot {
  std::atomic<const KeyRows*> rows{nullptr};
  KeyRowsSlot() = default;
  KeyRowsSlot(const KeyRowsSlot&) = delete;
  KeyRowsSlot& operator=(const KeyRowsSlot&) = delete;
  ~KeyRowsSlot() { delete rows.load(); }
};

// How a list is read: its lines with scores or not, and whether A..Z are letters.
struct LoadOptions {
  bool scored = false;
  ScoreRule score_rule;
  bool fold_case = false;
};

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
  // The score of each word, by position, where the list was read with scores; shared with the
  // result lists that hand them out.
  std::shared_ptr<const Scores> scores;
  // The rows of the words that hold a letter but do not begin with one: made on first use
  // (index/key_rows.h).
  std::unique_ptr<KeyRowsSlot> key_rows = std::make_unique<KeyRowsSlot>();
  // The cuts of a scored list's rows at the minimum scores searches asked for (score_cuts.h).
  std::unique_ptr<ScoreCutSlots> score_cuts = std::make_unique<ScoreCutSlots>();
};

// The index of `words`: the trie, then the position index over it. Every array is charged to
// `allowance` (std::bad_alloc when one does not fit).
WordIndex index_words(WordText words, LoadAllowance& allowance);

// The same, read as `options` say; a scored list whose line `failed_line` (from 1) has no score,
// and no default, gives NO_SCORE with `index` unchanged.
ReadStatus load_word_file(WordIndex& index, const char* path, const LoadOptions& options,
                          std::size_t& failed_line);
ReadStatus load_word_bytes(WordIndex& index, const char* bytes, std::size_t size,
                           const LoadOptions& options, std::size_t& failed_line);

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
