// Reading word list files into WordIndex: line splitting, CR dropping, and loads that fail.
#include <gtest/gtest.h>

#include "index/word_index.h"
#include "tests/temp_file.h"

using lexfind::WordIndex;
using lexfind::load_word_list;
using lexfind_test::TempFile;

namespace {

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
    {"equal lines both stay", "ab\nab\n", {"ab", "ab"}},
    {"other bytes stay as they are", " Ab1\n", {" Ab1"}},
    {"NUL is a byte like any other", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    {"high bytes stay", "caf\xc3\xa9\n", {"caf\xc3\xa9"}},
};

TEST(SplitLines, Table) {
  for (const SplitCase& c : SPLIT_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lexfind::split_lines(c.bytes.data(), c.bytes.size()), c.words);
  }
}

TEST(LoadWordList, ReadsLinesAndBuildsTrie) {
  TempFile file("cat\r\ndog\n\nx");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, file.path().c_str()));
  EXPECT_EQ(index.words, (std::vector<std::string>{"cat", "dog", ""}));
  ASSERT_FALSE(index.nodes.empty());
  EXPECT_EQ(index.nodes[0].edge_mark['c' - 'a'], lexfind::MARK_WORD);
}

TEST(LoadWordList, EmptyFileGivesRootAlone) {
  TempFile file("");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, file.path().c_str()));
  EXPECT_TRUE(index.words.empty());
  EXPECT_EQ(index.nodes.size(), 1u);
}

TEST(LoadWordList, FileWithoutLineEndReplacesEarlierWords) {
  TempFile first("cat\n");
  TempFile second("abc");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, first.path().c_str()));
  ASSERT_TRUE(load_word_list(index, second.path().c_str()));
  EXPECT_TRUE(index.words.empty());
  EXPECT_EQ(index.nodes.size(), 1u);
}

TEST(LoadWordList, FailedLoadKeepsEarlierIndex) {
  TempFile file("cat\nat\n");
  WordIndex index;
  ASSERT_TRUE(load_word_list(index, file.path().c_str()));
  const std::size_t node_count = index.nodes.size();
  for (const char* path : {"/nonexistent/lexfind/words.txt", "", "/tmp"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(load_word_list(index, path));
    EXPECT_EQ(index.words, (std::vector<std::string>{"cat", "at"}));
    EXPECT_EQ(index.nodes.size(), node_count);
  }
}

}  // namespace
