// ResultList and HandleResults: the words a search lists as a host reads them, pointers into the
// loaded words; for the handles with their lengths, and each word's position in the list (its
// line), one at a time and as an array; for every form of pattern; and a list that outlives the
// index it was taken from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/handle_results.h"
#include "api/result_list.h"
#include "search/pattern_search.h"
#include "tests/word_positions.h"
#include "tests/find_cases.h"
#include "tests/trie_compare.h"

namespace {

using lexfind::HandleResults;
using lexfind::ResultList;
using lexfind::WordIndex;
using lexfind_test::index_of;

// Checks `found` against what search_pattern lists for `pattern` from `index`, read from `words`
// (the list's words as loaded): the same words, in order, each NUL-terminated. (None of these
// words holds a NUL.)
template <class List>
void expect_words(const List& found, const std::vector<lexfind::WordId>& ids, const std::vector<std::string>& words,
                  const std::string& pattern) {
  ASSERT_EQ(found.size(), ids.size()) << pattern;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    EXPECT_EQ(std::string(found.c_str(k)), words[ids[k]]) << pattern << " result " << k;
  }
}

// The same for the handles, with each word's position and length.
void expect_handle_list(const HandleResults& found, const std::vector<lexfind::WordId>& ids,
                        const std::vector<std::string>& words, const std::string& pattern) {
  expect_words(found, ids, words, pattern);
  for (std::size_t k = 0; k < std::min(ids.size(), found.size()); ++k) {
    EXPECT_EQ(found.word_id(k), ids[k]) << pattern << " result " << k;
    EXPECT_EQ(found.lines()[k], ids[k]) << pattern << " result " << k;
    EXPECT_EQ(found.words()[k], found.c_str(k));
    EXPECT_EQ(found.length(k), words[ids[k]].size()) << pattern << " result " << k;
  }
}

// The words search_pattern lists, in order, as one piece of NUL-ended words (what pack() makes).
std::string ids_text(const WordIndex& index, const std::vector<std::string>& words, const std::string& pattern) {
  std::string text;
  for (const lexfind::WordId id : lexfind::search_pattern(index, pattern)) text += words[id] + '\0';
  return text;
}

// Long enough for bitsets, with words that have no whole-word key among them.
std::vector<std::string> mixed_words() {
  std::vector<std::string> words;
  const char* const stems[] = {"cat", "Cat", "-at", "scat", "tac", "", "at's", "cart"};
  for (int round = 0; round < 40; ++round) {
    for (const char* stem : stems) words.push_back(std::string(stem) + std::string(1, static_cast<char>('a' + round % 26)));
  }
  return words;
}

// Words about as long as the longest laid out in row order, in lengths of 32 words or more, and
// beyond: their rows are read from the words in file order.
std::vector<std::string> long_words() {
  std::vector<std::string> words;
  const std::size_t most = lexfind::MOST_LAID_OUT_LETTERS;
  for (int round = 0; round < 40; ++round) {
    const char last = static_cast<char>('a' + round % 26);
    for (const std::size_t length : {most - 1, most, most + 1, most + 2}) {
      words.push_back(std::string(length - 1, round % 2 == 0 ? 'a' : 'b') + last);
    }
  }
  return words;
}

TEST(ResultList, ListsWhatTheSearchListsWithPositions) {
  const std::vector<std::vector<std::string>> lists = {lexfind_test::WORDS, mixed_words(), long_words()};
  std::vector<std::string> patterns = {"*", "**", "%*", "c%t%", "%a%%", "*t", "*a*", "%%t*", "cat*", "*s%",
                                       "a*", "b%*", "*b"};
  for (const std::size_t length : {lexfind::MOST_LAID_OUT_LETTERS, lexfind::MOST_LAID_OUT_LETTERS + 1}) {
    patterns.push_back(std::string(length, '%'));
    patterns.push_back("a" + std::string(length - 1, '%'));
  }
  for (const lexfind_test::FindCase& c : lexfind_test::FIND_CASES) patterns.push_back(c.pattern);
  for (const std::vector<std::string>& words : lists) {
    const WordIndex index = index_of(words);
    ResultList kept;  // the arrays go round, as a host's searches reuse them
    HandleResults handles;
    for (const std::string& pattern : patterns) {
      const std::vector<lexfind::WordId> ids = lexfind::search_pattern(index, pattern);
      kept.refill(index, pattern);
      expect_words(kept, ids, words, pattern);
      handles.refill(index, pattern);
      expect_handle_list(handles, ids, words, pattern);
      const HandleResults::Packed packed = handles.pack();
      EXPECT_EQ(std::string(packed.text, packed.offsets[handles.size()]), ids_text(index, words, pattern)) << pattern;
    }
  }
}

TEST(ResultList, OutlivesTheIndex) {
  const std::vector<std::string> words = mixed_words();
  for (const char* pattern : {"%a%*", "*a"}) {
    ResultList found;
    HandleResults handles;
    std::vector<lexfind::WordId> ids;
    {
      const WordIndex index = index_of(words);
      found.refill(index, pattern);
      handles.refill(index, pattern);
      ids = lexfind::search_pattern(index, pattern);
      ASSERT_GT(found.size(), 0u);
    }
    expect_words(found, ids, words, pattern);
    expect_handle_list(handles, ids, words, pattern);
  }
}

}  // namespace
