// search_pattern: what each form of pattern lists and in which order, checked on a fixed list
// and against the brute-force model of tests/reference_model.h on random words and patterns.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/pattern_search.h"
#include "tests/find_cases.h"
#include "tests/reference_model.h"
#include "tests/trie_compare.h"

using Words = std::vector<std::string>;
using lexfind_test::FIND_CASES;
using lexfind_test::FindCase;
using lexfind_test::WORDS;
using lexfind::WordIndex;

namespace {

using lexfind_test::index_of;

// The words a pattern lists, as the host reads them: each up to its NUL.
Words listed(const WordIndex& index, const std::string& pattern) {
  Words words;
  for (lexfind::WordId id : lexfind::search_pattern(index, pattern)) words.emplace_back(index.words->view(id));
  return words;
}

TEST(SearchPattern, Table) {
  const WordIndex index = index_of(WORDS);
  for (const FindCase& c : FIND_CASES) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(listed(index, c.pattern), c.expected);
  }
}

TEST(SearchPattern, NothingLoadedListsNothing) {
  const WordIndex index;
  for (const char* pattern : {"*", "cat", "*a*", "%"}) {
    EXPECT_TRUE(lexfind::search_pattern(index, pattern).empty()) << pattern;
  }
}

// Order: by key length, then key, then word position, whatever the file order.
TEST(SearchPattern, OrderByDepthThenKeyThenPosition) {
  const WordIndex index = index_of({"zoo", "ab", "b", "zb", "ab", "aab"});
  EXPECT_EQ(listed(index, "*b"),
            (Words{"ab", "b", "zb", "ab", "aab"}));  // all at key b, file order
  EXPECT_EQ(listed(index, "*"),
            (Words{"b", "ab", "ab", "zb", "aab", "zoo"}));
  EXPECT_EQ(listed(index, "*b*"),
            (Words{"ab", "b", "zb", "ab", "aab"}));
}

// The model itself answers the worked examples, so that it can be trusted where it disagrees.
TEST(ReferenceModel, Table) {
  const lexfind_test::ReferenceModel model(WORDS);
  for (const FindCase& c : FIND_CASES) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(model.search(c.pattern), c.expected);
  }
}

// The oracle: random words over a small alphabet (so keys collide often) with a few bytes that
// are not letters, and patterns drawn from the same bytes plus "%" and "*".
TEST(SearchPattern, AgreesWithReferenceModel) {
  std::mt19937 random(20261214);
  const std::string word_bytes = "abcab-A";
  const std::string pattern_bytes = "abc%%**-A";
  auto draw = [&random](const std::string& from, int most) {
    std::string text(std::uniform_int_distribution<int>(0, most)(random), ' ');
    for (char& c : text) c = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> words(std::uniform_int_distribution<int>(0, 12)(random));
    for (std::string& word : words) word = draw(word_bytes, 6);
    const WordIndex index = index_of(words);
    for (int p = 0; p < 30; ++p) {
      const std::string pattern = draw(pattern_bytes, 5);
      ASSERT_EQ(listed(index, pattern),
                lexfind_test::reference_search(words, pattern))
          << "pattern " << pattern << " round " << round;
    }
  }
}

}  // namespace
