// The position index: each length's rows are the whole words of that key length in result order,
// and each bitset marks exactly the rows that hold its letter at its position. Lengths with few
// rows, or whose bitsets would cost more than their bound a letter, keep none.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "index/word_index.h"
#include "tests/trie_compare.h"

using lexfind::BITS_PER_WORD;
using lexfind::BITSET_MIN_ROWS;
using lexfind::LengthRows;
using lexfind::WordIndex;

namespace {

bool letter(char c) { return c >= 'a' && c <= 'z'; }

std::string key_of(const std::string& word) {
  std::string key;
  for (char c : word) {
    if (letter(c)) key += c;
  }
  return key;
}

// Rows by length: only words whose first byte is a letter, shortest keys first, then by key, then
// file order; a list without words, or without whole-word keys, has no lengths.
TEST(PositionIndex, RowsAreTheWholeWordsOfEachLengthInResultOrder) {
  const WordIndex index = lexfind_test::index_of({"cat", "Cats", "a", "ca-t", "", "b", "-x", "at", "ab"});
  const lexfind::PositionIndex& positions = index.positions;
  std::vector<std::vector<std::string>> rows;
  for (const LengthRows& length : positions.lengths) {
    EXPECT_FALSE(length.has_bitsets());
    std::vector<std::string> words;
    for (std::uint32_t r = 0; r < length.row_count; ++r) {
      words.emplace_back(index.words->view(index.words->row_words[length.first_row + r]));
      EXPECT_EQ(key_of(words.back()).size(), length.length);
    }
    rows.push_back(words);
  }
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"a", "b"}, {"ab", "at"}, {"cat", "ca-t"}}));

  EXPECT_TRUE(lexfind_test::index_of({}).positions.lengths.empty());
  EXPECT_TRUE(lexfind_test::index_of({"Ab", "-", ""}).positions.lengths.empty());
}

// The rows of `length` that hold letter x at position p, by reading their words.
std::vector<bool> holding(const WordIndex& index, const LengthRows& length, std::uint32_t p, int x) {
  std::vector<bool> rows;
  for (std::uint32_t r = 0; r < length.row_count; ++r) {
    rows.push_back(key_of(std::string(index.words->view(index.words->row_words[length.first_row + r])))[p] ==
                   'a' + x);
  }
  return rows;
}

// What the index says of each position and letter of an indexed length is what its rows hold:
// the count, a bitset that marks exactly those rows (its unused bits clear) and whose range of
// words takes in every word that marks one, or no bitset where no row or every row holds it.
void expect_rows_held(const WordIndex& index, const LengthRows& length) {
  ASSERT_TRUE(length.has_bitsets());
  for (std::uint32_t p = 0; p < length.length; ++p) {
    for (int x = 0; x < lexfind::LETTER_COUNT; ++x) {
      SCOPED_TRACE(testing::Message() << "length " << length.length << " position " << p << " letter " << x);
      const std::vector<bool> holds = holding(index, length, p, x);
      const std::uint32_t count = static_cast<std::uint32_t>(std::count(holds.begin(), holds.end(), true));
      const lexfind::HeldLetter held = index.positions.held(length, p, x);
      EXPECT_EQ(held.rows.count, count);
      if (held.bitset == nullptr) {
        EXPECT_TRUE(count == 0 || count == length.row_count);
        continue;
      }
      EXPECT_TRUE(count > 0 && count < length.row_count);
      for (std::uint32_t r = 0; r < length.bit_words() * BITS_PER_WORD; ++r) {
        const bool set = (held.bitset[r / BITS_PER_WORD] >> (r % BITS_PER_WORD)) & 1;
        ASSERT_EQ(set, r < length.row_count && holds[r]) << "row " << r;
        if (set) {
          EXPECT_TRUE(held.rows.first_word <= r / BITS_PER_WORD && r / BITS_PER_WORD < held.rows.end_word);
        }
      }
    }
  }
}

// The bytes an indexed length keeps.
std::uint64_t indexed_bytes(const lexfind::PositionIndex& positions, const LengthRows& length) {
  std::uint64_t slots = 0;
  for (std::uint32_t p = 0; p < length.length; ++p) {
    const int held = lexfind::count_bits(positions.positions[length.first_position + p].present);
    if (held > 1) slots += static_cast<std::uint64_t>(held);
  }
  return length.length * sizeof(lexfind::PositionLetters) +
         slots * (sizeof(lexfind::LetterRows) + length.bit_words() * sizeof(lexfind::Bits));
}

// 150 words of three letters over a, b, c, with bytes that are not letters among them: enough
// rows for bitsets, spread over three machine words, the last one partly used.
TEST(PositionIndex, BitsetsMarkTheRowsThatHoldEachLetter) {
  std::vector<std::string> words;
  for (int i = 0; i < 150; ++i) {
    std::string word;
    for (int p = 0, v = i; p < 3; ++p, v /= 3) word += static_cast<char>('a' + v % 3);
    if (i % 7 == 0) word.insert(1, "-");
    words.push_back(word);
  }
  words.push_back("ab");  // a short length without bitsets beside
  const WordIndex index = lexfind_test::index_of(words);
  const lexfind::PositionIndex& positions = index.positions;
  ASSERT_EQ(positions.lengths.size(), 2u);
  EXPECT_FALSE(positions.lengths[0].has_bitsets());
  const LengthRows& three = positions.lengths[1];
  ASSERT_EQ(three.row_count, 150u);
  expect_rows_held(index, three);
}

// Lists whose lengths cost the index little or much. Each length is indexed where it has rows
// enough and its arrays come to at most MOST_BYTES_PER_LETTER bytes a letter of its rows, and
// then says what its rows hold; the others keep nothing.
TEST(PositionIndex, IndexedLengthsStayWithinTheirBound) {
  std::mt19937 random(1215);
  std::vector<std::string> all_letters;  // 32 rows, all 26 letters at every position
  for (int r = 0; r < 32; ++r) {
    std::string word;
    for (int p = 0; p < 6; ++p) word += static_cast<char>('a' + (r + p * 7) % 26);
    all_letters.push_back(word);
  }
  std::vector<std::string> copies;  // 32 copies of a, aa, ... : one letter a position
  for (std::size_t length = 1; length <= 120; ++length) copies.insert(copies.end(), 32, std::string(length, 'a'));
  std::vector<std::string> two_letters;  // 40 rows, the first letter a or b, then c
  for (int r = 0; r < 40; ++r) two_letters.push_back(std::string(1, r % 2 ? 'a' : 'b') + "ccccc");
  std::vector<std::string> mixed;  // words of 3 to 7 letters over a few letters
  for (int r = 0; r < 3000; ++r) {
    std::string word(std::uniform_int_distribution<int>(3, 7)(random), ' ');
    for (char& c : word) c = "abcdeeeet"[std::uniform_int_distribution<int>(0, 8)(random)];
    mixed.push_back(word);
  }
  const struct {
    const char* name;
    std::vector<std::string> words;
    bool indexed;  // whether the lengths of 32 rows and more are indexed
  } cases[] = {
      {"all letters at every position", all_letters, false},
      {"copies of one letter", copies, true},
      {"two letters at the first position", two_letters, true},
      {"mixed", mixed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WordIndex index = lexfind_test::index_of(c.words);
    for (const LengthRows& length : index.positions.lengths) {
      if (length.row_count < BITSET_MIN_ROWS) {
        EXPECT_FALSE(length.has_bitsets());
        continue;
      }
      EXPECT_EQ(length.has_bitsets(), c.indexed) << "length " << length.length;
      if (!length.has_bitsets()) continue;
      EXPECT_LE(indexed_bytes(index.positions, length),
                lexfind::MOST_BYTES_PER_LETTER * length.row_count * length.length);
      expect_rows_held(index, length);
    }
  }
}

// One line of 100,000 letters and a few more: lengths of a row or two keep no bitsets, where one
// bitset a position and letter would take 26 machine words a letter.
TEST(PositionIndex, FewRowsKeepNoBitsets) {
  const WordIndex index = lexfind_test::index_of({std::string(100000, 'q'), std::string(5000, 'r') + "s", "q"});
  EXPECT_EQ(index.positions.lengths.size(), 3u);
  EXPECT_TRUE(index.positions.bits.empty());
}

}  // namespace
