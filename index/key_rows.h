// index/key_rows.h: the rows the richer syntax searches: the index's own, and those of the words
// that hold a letter but do not begin with one.
//
// The index's own rows are the words that begin with a letter, since a pattern of the first syntax
// finds a word from its first byte. The richer syntax matches every word's letters whole,
// wherever they begin ("3d" by "d", and "Cats", on a list that keeps case, by "ats"), so it also
// searches the other words that hold a letter: their rows, by the number of their letters, then
// their letters, then their line, with a position index of their own, made the first time a list
// is searched so. They are few on a list of lowercase words or one that folds case (Debian's
// wamerican-huge: 101 of 348,000 folded, 63,700 not), so they cost what they hold: each entry of
// the trie whose key holds all its word's letters, depth by depth, is one, where its word's first
// byte is not a letter.
#pragma once

#include "index/position_index.h"
#include "index/word_index.h"
#include "index/word_text.h"

namespace lexfind {

// Rows and the position index over them; no rows at all where `positions` is null.
struct RowSpace {
  RowWords words;
  const PositionIndex* positions = nullptr;
  std::size_t size() const;
};

// The index's own rows: the words that begin with a letter.
RowSpace whole_word_rows(const WordIndex& index);

// The rows of the words that hold a letter but do not begin with one, made on the first call.
// Safe while other threads search the same list; may raise std::bad_alloc, leaving the list as it
// was.
RowSpace other_key_rows(const WordIndex& index);

}  // namespace lexfind
