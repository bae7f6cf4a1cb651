// search_pattern: what each form of pattern lists and in which order, checked on a fixed list
// and against the brute-force model of tests/reference_model.h on random words and patterns;
// which engine it takes for which form of pattern; and the two engines against each other and
// against the model, also on lists long enough for the position index's bitsets.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/pattern_search.h"
#include "tests/word_positions.h"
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

Words as_words(const WordIndex& index, const std::vector<lexfind::WordId>& ids) {
  Words words;
  for (lexfind::WordId id : ids) words.emplace_back(index.words->view(id));
  return words;
}

// Each engine that can answer `pattern`, by name, and what it lists.
std::vector<std::pair<const char*, Words>> by_engine(const WordIndex& index, const std::string& pattern) {
  const lexfind::ParsedPattern parsed = lexfind::parse_pattern(pattern);
  std::vector<std::pair<const char*, Words>> lists;
  lists.emplace_back("trie walk", as_words(index, lexfind::walk_trie(index, parsed, {})));
  if (!parsed.leading_star) {
    lists.emplace_back("position match", as_words(index, lexfind::match_positions(index, parsed, {})));
  }
  return lists;
}

TEST(SearchPattern, Table) {
  const WordIndex index = index_of(WORDS);
  for (const FindCase& c : FIND_CASES) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(listed(index, c.pattern), c.expected);
    for (const auto& engine : by_engine(index, c.pattern)) EXPECT_EQ(engine.second, c.expected) << engine.first;
  }
}

// 5,000 random words of 2 to 9 letters: every length has bitsets, the trie's depths are wide.
Words random_words() {
  std::mt19937 random(20261215);
  Words words(5000);
  for (std::string& word : words) {
    word.resize(std::uniform_int_distribution<std::size_t>(2, 9)(random));
    for (char& c : word) c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(random));
  }
  return words;
}

// 31 copies of each of a, aa, ... up to 200 letters: many lengths, none with bitsets, and a trie
// one node wide.
Words short_lengths() {
  Words words;
  for (std::size_t length = 1; length <= 200; ++length) words.insert(words.end(), 31, std::string(length, 'a'));
  return words;
}

TEST(SearchPattern, ChoosesTheEngineThatReadsLess) {
  using lexfind::Engine;
  const WordIndex random = index_of(random_words());
  const WordIndex lengths = index_of(short_lengths());
  const struct {
    const WordIndex& index;
    std::string pattern;
    Engine engine;
  } cases[] = {
      // Letters only before the first "%": one node a letter, then whole runs.
      {random, "house", Engine::TRIE_WALK},
      {random, "inter*", Engine::TRIE_WALK},
      {random, "ab%%*", Engine::TRIE_WALK},
      {random, "wor%%", Engine::TRIE_WALK},
      {random, "s%%%%%", Engine::TRIE_WALK},
      {random, "un%%%%%%%", Engine::TRIE_WALK},
      {random, "%%%%%", Engine::TRIE_WALK},   // no letter: both copy the same rows
      {random, "%%*", Engine::TRIE_WALK},
      {random, "", Engine::TRIE_WALK},
      // A leading star: suffix keys count, which only the walk holds.
      {random, "*ing", Engine::TRIE_WALK},
      {random, "*%%a%*", Engine::TRIE_WALK},
      // A letter after a "%": the walk reads every node of that depth, the match a few words.
      {random, "%%a%%%e%", Engine::POSITION_MATCH},
      {random, "%r%%%s", Engine::POSITION_MATCH},
      {random, "%%a%*", Engine::POSITION_MATCH},
      {random, "%-A1%%a", Engine::POSITION_MATCH},  // ignored bytes do not count
      // Lengths without bitsets, read row by row, against a walk one node wide.
      {lengths, "%b*", Engine::TRIE_WALK},
      {lengths, "%a*", Engine::TRIE_WALK},
      {lengths, "%%%a", Engine::TRIE_WALK},
      // Longer than every word: the position match finds no length, and the walk, letters only,
      // stops at the deepest node.
      {random, "%%%%%%%%%%%%a", Engine::POSITION_MATCH},
      {lengths, std::string(1000, 'a'), Engine::TRIE_WALK},
      // A known first letter holds one run of each bitset: fewer reads than counting the walk's.
      {random, "c%t", Engine::POSITION_MATCH},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lexfind::choose_engine(c.index, lexfind::parse_pattern(c.pattern)), c.engine) << c.pattern;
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

// Both engines, whichever the planner would take, against the model. Up to 400 words of up to
// six bytes over three letters: every length of up to five letters has enough rows for bitsets,
// over several machine words; and patterns that hold "%" where crossword patterns do. Every
// other round draws its words from eight, so that many positions hold one letter in every row
// of their length, which the index keeps no bitset for.
TEST(SearchPattern, EnginesAgreeWithReferenceModel) {
  std::mt19937 random(1214);
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto draw = [&](const std::string& from, int most) {
    std::string text(below(most + 1), ' ');
    for (char& c : text) c = from[below(static_cast<int>(from.size()))];
    return text;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> few(8);
    for (std::string& word : few) word = draw("abcab-A", 6);
    std::vector<std::string> words(below(401));
    for (std::string& word : words) word = round % 2 ? few[below(8)] : draw("abcab-A", 6);
    const WordIndex index = index_of(words);
    const lexfind_test::ReferenceModel model(words);
    for (int p = 0; p < 60; ++p) {
      const std::string pattern =
          (below(4) == 0 ? "*" : "") + draw("abc%%%%-A", 7) + (below(3) == 0 ? "*" : "");
      const Words expected = model.search(pattern);
      for (const auto& engine : by_engine(index, pattern)) {
        ASSERT_EQ(engine.second, expected) << engine.first << ", pattern " << pattern << ", round " << round;
      }
    }
  }
}

}  // namespace
