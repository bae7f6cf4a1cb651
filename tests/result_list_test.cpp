// ResultList: the words a search lists as a host reads them, pointers into the loaded words with
// their lengths, and each word's position in the list (its line), one at a time and as an array,
// for every form of pattern; and a list that outlives the index it was taken from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/result_list.h"
#include "search/pattern_search.h"
#include "tests/find_cases.h"
#include "tests/trie_compare.h"

namespace {

using lexfind::ResultList;
using lexfind::WordIndex;
using lexfind_test::index_of;

// Checks `found` against what search_pattern lists for `pattern` from `index`, read from `words`
// (the list's words as loaded): the same words, in order, each NUL-terminated; for the handles
// with each word's position and length. (A list for the four exports is read one word at a time
// and nothing else; none of these words holds a NUL.)
void expect_list(const ResultList& found, const WordIndex& index, const std::vector<std::string>& words,
                 const std::string& pattern, bool for_handles) {
  const std::vector<lexfind::WordId> ids = lexfind::search_pattern(index, pattern);
  ASSERT_EQ(found.size(), ids.size()) << pattern;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    EXPECT_EQ(std::string(found.c_str(k)), words[ids[k]]) << pattern << " result " << k;
    if (!for_handles) continue;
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
    ResultList kept;
    for (const std::string& pattern : patterns) {
      for (const bool for_handles : {false, true}) {
        kept.refill(index, pattern, for_handles);  // the arrays go round, as a host's searches reuse them
        expect_list(kept, index, words, pattern, for_handles);
        if (!for_handles) continue;
        const ResultList::Packed packed = kept.pack();
        EXPECT_EQ(std::string(packed.text, packed.offsets[kept.size()]), ids_text(index, words, pattern)) << pattern;
      }
    }
  }
}

TEST(ResultList, OutlivesTheIndex) {
  const std::vector<std::string> words = mixed_words();
  for (const char* pattern : {"%a%*", "*a"}) {
    for (const bool for_handles : {false, true}) {
      ResultList found;
      std::vector<lexfind::WordId> ids;
      {
        const WordIndex index = index_of(words);
        found.refill(index, pattern, for_handles);
        ids = lexfind::search_pattern(index, pattern);
        ASSERT_GT(found.size(), 0u);
      }
      ASSERT_EQ(found.size(), ids.size());
      for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(std::string(found.c_str(k)), words[ids[k]]) << pattern;
        if (for_handles) {
          EXPECT_EQ(found.word_id(k), ids[k]) << pattern;
        }
      }
    }
  }
}

}  // namespace
