// index/key_rows.h: key_row_words, the rows the richer syntax searches.
//
// The index's own rows are the words that begin with a letter, since a pattern of the first syntax
// finds a word from its first byte. The richer syntax matches every word's letters whole,
// wherever they begin ("3d" by "d", and "Cats", on a list that keeps case, by "ats"): its rows
// are every word that holds a letter, by the number of its letters, then its letters, then its
// line. Where every such word begins with a letter (a list of lowercase words, or one that folds
// case) those are the index's own rows, laid out and indexed already; otherwise a list makes
// them, with a position index of their own, the first time it is searched so: each entry of the
// trie whose key holds all its word's letters, depth by depth, is one.
#pragma once

#include "index/position_index.h"
#include "index/word_index.h"
#include "index/word_text.h"

namespace lexfind {

// Rows and the position index over them.
struct RowSpace {
  RowWords words;
  const PositionIndex* positions = nullptr;
  std::size_t size() const;
};

// The index's own rows: the words that begin with a letter.
RowSpace whole_word_rows(const WordIndex& index);

// Every word that holds a letter, made on the first call where they are not the index's own
// rows. Safe while other threads search the same list; may raise std::bad_alloc, leaving the
// list as it was.
RowSpace key_row_words(const WordIndex& index);

}  // namespace lexfind
