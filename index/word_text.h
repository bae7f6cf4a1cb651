// index/word_text.h: WordText, the words of one load in one immutable buffer, split_lines and
// lay_out_rows.
//
// Every word is followed by a NUL, so a word's text is the host's string as it stands: a search
// result is a pointer into this buffer, never a copy. The buffer is shared (std::shared_ptr)
// between the word index and every result list taken from it, so it lives on after a later load
// for as long as a result list still points into it.
//
// A loaded list also holds its words a second time, in the order of the rows (lay_out_rows): the
// words that begin with a letter by key length, then key, then position, the order in which
// every search without a leading "*" lists them. Its results point there, so that making a result
// list and reading it walk memory forward; the words that a leading "*" finds inside others
// point into the first buffer, where a node's words stand in file order. Only the rows of keys of
// up to MOST_LAID_OUT_LETTERS letters are copied, a prefix of the rows: every word a crossword
// can hold, and no more than a small share of a list of long lines, whose memory goes to its trie
// entries; the rows after them are read from the first buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "index/memory_budget.h"

namespace lexfind {

using WordId = std::uint32_t;  // a word's position in the list, counted from 0: file order

// The longest key whose row's word is laid out a second time (lay_out_rows).
constexpr std::size_t MOST_LAID_OUT_LETTERS = 64;

struct WordText {
  std::unique_ptr<char[]> bytes;  // every word, each followed by a NUL
  // Word i starts at starts[i] and its NUL stands just before starts[i + 1]: one more entry than
  // there are words. A file is below 4 GiB and the words are no longer than it.
  std::vector<std::uint32_t> starts;
  // Row r is word row_words[r]. The words of the first laid_out_rows rows again, row after row,
  // each followed by a NUL: row r starts at row_starts[r] and its NUL stands just before
  // row_starts[r + 1]. Empty until lay_out_rows.
  std::unique_ptr<char[]> row_bytes;
  std::vector<std::uint32_t> row_starts;
  std::vector<WordId> row_words;
  std::uint32_t laid_out_rows = 0;
  // A..Z are indexed as a..z (key_byte); the words themselves keep their bytes.
  bool folds_case = false;

  std::size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
  const char* c_str(WordId word) const { return bytes.get() + starts[word]; }
  std::size_t length(WordId word) const { return starts[word + 1] - starts[word] - 1; }
  std::string_view view(WordId word) const { return std::string_view(c_str(word), length(word)); }

  const char* row_c_str(std::uint32_t row) const {
    return row < laid_out_rows ? row_bytes.get() + row_starts[row] : c_str(row_words[row]);
  }
  std::size_t row_length(std::uint32_t row) const {
    return row < laid_out_rows ? row_starts[row + 1] - row_starts[row] - 1 : length(row_words[row]);
  }
};

// Rows of some order over the words of a WordText: the index's own rows, whose text is laid out
// row after row, or another order, read from the words in file order.
struct RowWords {
  const WordText* words = nullptr;
  const WordId* row_words = nullptr;
  bool laid_out = false;  // rows are the WordText's own, read through row_c_str

  WordId word(std::uint32_t row) const { return row_words[row]; }
  const char* c_str(std::uint32_t row) const {
    return laid_out ? words->row_c_str(row) : words->c_str(row_words[row]);
  }
  std::size_t length(std::uint32_t row) const {
    return laid_out ? words->row_length(row) : words->length(row_words[row]);
  }
};

// The words of a file's bytes, made in place in `bytes` (which must hold `size` bytes, and at
// least one): every LF ends a word and becomes its NUL, CR bytes are dropped wherever they stand,
// the bytes after the last LF are not a word. Charges the word starts to `allowance` (the bytes
// themselves are the caller's).
WordText split_lines(std::unique_ptr<char[]> bytes, std::size_t size, LoadAllowance& allowance);

// Adds to `words` the words of `rows` (each a word of `words`, in the order of their keys'
// lengths), in that order: `rows` itself becomes row_words (its charge stays as it was), and
// row_bytes and row_starts, charged to `allowance`, hold those of up to MOST_LAID_OUT_LETTERS
// letters.
void lay_out_rows(WordText& words, std::vector<WordId> rows, LoadAllowance& allowance);

}  // namespace lexfind
