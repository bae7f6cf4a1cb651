// Reading word list files into WordIndex: line splitting, CR dropping, and loads that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "index/word_index.h"
#include "tests/reference_model.h"
#include "tests/temp_file.h"
#include "tests/trie_compare.h"

using lexfind::WordIndex;
using lexfind::load_word_list;
using lexfind_test::TempFile;

namespace {

std::vector<std::string> split(const std::string& bytes) {
  std::unique_ptr<char[]> buffer(new char[bytes.size() + 1]);
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  lexfind::LoadAllowance unlimited(~std::uint64_t{0});
  const lexfind::WordText text = lexfind::split_lines(std::move(buffer), bytes.size(), unlimited);
  std::vector<std::string> words;
  for (lexfind::WordId i = 0; i < text.size(); ++i) {
    words.emplace_back(text.view(i));
    EXPECT_EQ(text.c_str(i)[text.length(i)], '\0') << "word " << i << " is not NUL-terminated";
  }
  return words;
}

std::vector<std::string> words_of(const WordIndex& index) {
  std::vector<std::string> words;
  for (lexfind::WordId i = 0; i < index.words->size(); ++i) words.emplace_back(index.words->view(i));
  return words;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> words;
};

const SplitCase SPLIT_CASES[] = {
    {"empty file", "", {}},
    {"no LF at all", "abc", {}},
    {"bytes after the last LF are not a word", "ab\r\ncd", {"ab"}},
    {"empty lines keep their place", "\n\n", {"", ""}},
    {"CR inside a line", "a\rb\n", {"ab"}},
    {"lone CR is not a line end", "a\rb\rc\n", {"abc"}},
    {"CR LF line ends", "cat\r\ndog\r\n", {"cat", "dog"}},
    {"CR bytes move the later words forward", "\r\r\rab\ncd\n\re\n", {"ab", "cd", "e"}},
    {"equal lines both stay", "ab\nab\n", {"ab", "ab"}},
    {"other bytes stay as they are", " Ab1\n", {" Ab1"}},
    {"NUL is a byte like any other", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    {"high bytes stay", "caf\xc3\xa9\n", {"caf\xc3\xa9"}},
};

TEST(SplitLines, Table) {
  for (const SplitCase& c : SPLIT_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(c.bytes), c.words);
  }
}

// The words are made in place, moving forward as CR bytes drop out: random runs of CR, LF and
// other bytes against the loading rule written out on its own.
TEST(SplitLines, AgreesWithTheRuleOnRandomBytes) {
  std::mt19937 random(42);
  const char bytes[] = {'a', 'b', '\r', '\n', '\0', 'Z'};
  for (int round = 0; round < 300; ++round) {
    std::string text(std::uniform_int_distribution<int>(0, 200)(random), ' ');
    for (char& c : text) c = bytes[std::uniform_int_distribution<int>(0, 5)(random)];
    ASSERT_EQ(split(text), lexfind_test::reference_lines(text)) << "round " << round;
  }
}

TEST(LoadWordList, ReadsLinesAndBuildsTrie) {
  TempFile file("cat\r\ndog\n\nx");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, file.path().c_str()));
  EXPECT_EQ(words_of(index), (std::vector<std::string>{"cat", "dog", ""}));
  ASSERT_FALSE(index.trie.empty());
  EXPECT_EQ(lexfind_test::edge_mark(index.trie, 0, 'c' - 'a'), lexfind::MARK_WORD);
}

// The words of the rows stand again in row order, one after the other, each with its word, up to
// the first key too long to be laid out; every row reads as its word; the words in file order are
// as they were.
TEST(LoadWordList, LaysRowsOut) {
  const std::string longest(lexfind::MOST_LAID_OUT_LETTERS, 'q');
  const std::string dashes(2 * lexfind::MOST_LAID_OUT_LETTERS, '-');
  const std::vector<std::string> lists[] = {
      {"cat", "Cats", "b", "", "ca-t", "-x", "at", "banana", "a", "zz", "Ab", "ab"},
      {"", "Only", "-capitals"},
      {"z", "y", "x"},
      // Keys of the most letters laid out, one letter more (not laid out), and a word of many
      // bytes but few letters (laid out).
      {longest + "z", "b" + dashes + "b", longest, "zz" + longest, "a", longest + "a", longest},
  };
  for (const std::vector<std::string>& words : lists) {
    const WordIndex index = lexfind_test::index_of(words);
    const lexfind::WordText& text = *index.words;
    EXPECT_EQ(words_of(index), words);
    // The rows are the whole-word entries of the words' trie.
    const std::vector<lexfind::WordId>& rows = text.row_words;
    ASSERT_EQ(rows, lexfind_test::trie_of(words).word_entries);
    const auto letters = [](const std::string& word) {
      return std::count_if(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    std::uint32_t laid_out = 0;
    while (laid_out < rows.size() &&
           letters(words[rows[laid_out]]) <= static_cast<long>(lexfind::MOST_LAID_OUT_LETTERS)) {
      ++laid_out;
    }
    ASSERT_EQ(text.laid_out_rows, laid_out);
    ASSERT_EQ(text.row_starts.size(), laid_out + std::size_t{1});
    std::uint32_t next_start = 0;
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
      if (r < laid_out) {
        EXPECT_EQ(text.row_starts[r], next_start) << "row " << r;
      }
      EXPECT_EQ(std::string(text.row_c_str(r), text.row_length(r)), words[rows[r]]) << "row " << r;
      EXPECT_EQ(text.row_c_str(r)[text.row_length(r)], '\0') << "row " << r;
      next_start += static_cast<std::uint32_t>(words[rows[r]].size() + 1);
    }
  }
}

TEST(LoadWordList, EmptyFileGivesRootAlone) {
  TempFile file("");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, file.path().c_str()));
  EXPECT_EQ(index.words->size(), 0u);
  EXPECT_EQ(lexfind_test::node_count(index.trie), 1u);
}

TEST(LoadWordList, FileWithoutLineEndReplacesEarlierWords) {
  TempFile first("cat\n");
  TempFile second("abc");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, first.path().c_str()));
  ASSERT_TRUE(load_word_list(index, second.path().c_str()));
  EXPECT_EQ(index.words->size(), 0u);
  EXPECT_EQ(lexfind_test::node_count(index.trie), 1u);
}

TEST(LoadWordList, FailedLoadKeepsEarlierIndex) {
  TempFile file("cat\nat\n");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, file.path().c_str()));
  const std::size_t node_count = lexfind_test::node_count(index.trie);
  for (const char* path : {"/nonexistent/lexfind/words.txt", "", "/tmp"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(load_word_list(index, path));
    EXPECT_EQ(words_of(index), (std::vector<std::string>{"cat", "at"}));
    EXPECT_EQ(lexfind_test::node_count(index.trie), node_count);
  }
}

}  // namespace
