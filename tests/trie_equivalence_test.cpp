// The build of the trie against the literal one (tests/literal_trie.cpp: every key walked from
// the root, nodes pushed one by one): on generated word lists both must give the same nodes,
// reached by the same letters, with the same edges, marks and entries in the same order, and
// lexfind's must stand in level order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "index/word_index.h"
#include "tests/literal_trie.h"
#include "tests/trie_compare.h"

namespace {

// Words over a small alphabet, so that keys share prefixes, with the bytes a word list may hold
// besides the letters a..z.
std::vector<std::string> random_words(std::mt19937& random, std::size_t count,
                                      const std::string& bytes, int longest) {
  std::vector<std::string> words(count);
  for (std::string& word : words) {
    word.resize(std::uniform_int_distribution<int>(0, longest)(random));
    for (char& c : word) {
      c = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)];
    }
  }
  return words;
}

std::string repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

std::vector<std::string> sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  return words;
}

// Each word followed by a few that extend or cut it: long shared prefixes of every length,
// resumed walks that stop inside a shared prefix, a word that is a prefix of the next.
std::vector<std::string> families(std::mt19937& random, std::size_t count) {
  std::vector<std::string> words;
  for (const std::string& stem : random_words(random, count, "abcab-A", 9)) {
    words.push_back(stem);
    words.push_back(stem + "s");
    words.push_back(stem + "ing");
    words.push_back(stem.substr(0, stem.size() / 2));
    words.push_back(stem + "-" + stem);
  }
  return words;
}

// Longer than the rows the fast build remembers of the previous word.
std::vector<std::string> long_words() {
  const std::string base(70, 'a');
  return {base, base + "b", base + "ab", "b" + base, base.substr(0, 63) + "c", base.substr(0, 64) + "c",
          base.substr(0, 65) + "c", base + "b", std::string(150, 'z') + "a-b", std::string(150, 'z')};
}

struct ListCase {
  const char* name;
  std::vector<std::string> words;
};

std::vector<ListCase> cases() {
  std::mt19937 random(20261214);
  std::vector<ListCase> list;
  list.push_back({"empty list", {}});
  list.push_back({"empty lines and lines without letters", {"", "", "-", "1", "", "--a", ""}});
  list.push_back({"duplicates next to each other", {"ab", "ab", "ab", "abc", "abc", "b", "b"}});
  list.push_back({"a word that is a prefix of the next and back", {"a", "ab", "abc", "ab", "a", "abd"}});
  list.push_back({"uppercase first letters", {"Ab", "Abc", "abc", "Bab", "bab", "Cab", "cab"}});
  list.push_back({"CR and other bytes kept in words",
                  {"ab\r", "a\rb", "\r", "caf\xc3\xa9", "caf\xc3\xa9s", "a b", "a bc", "A-b"}});
  list.push_back({"random, unsorted", random_words(random, 400, "abcab-A\r ", 8)});
  list.push_back({"random, sorted", sorted(random_words(random, 400, "abcab-A\r ", 8))});
  list.push_back({"random with duplicates, sorted",
                  sorted(random_words(random, 600, "abab", 4))});
  list.push_back({"families of words", families(random, 60)});
  list.push_back({"families of words, sorted", sorted(families(random, 60))});
  list.push_back({"long words", long_words()});
  list.push_back({"long words, sorted", sorted(long_words())});
  // Words long enough to be entered through suffix links: repeats, periods, random text over a
  // few letters (keys found deep in the trie), other bytes inside and at the start, long words
  // meeting nodes that short words made, and short words after long ones.
  list.push_back({"one letter repeated", {std::string(300, 'a'), std::string(200, 'a') + "b"}});
  list.push_back({"periodic lines",
                  {repeat("ab", 90), repeat("abc", 70), repeat("aab", 60), repeat("abab-", 40)}});
  list.push_back({"random long lines", random_words(random, 12, "abab", 400)});
  list.push_back({"random long lines with other bytes",
                  random_words(random, 12, "abcab-A\r ", 300)});
  std::vector<std::string> mixed = random_words(random, 300, "abcab-", 12);
  for (const std::string& line : random_words(random, 20, "abcabc", 200)) mixed.push_back(line);
  for (const std::string& word : random_words(random, 100, "abcab", 10)) mixed.push_back(word);
  list.push_back({"short, long, then short words", mixed});
  list.push_back({"short, long, then short words, sorted", sorted(mixed)});
  // Enough nodes that the node array outgrows its first reservation.
  list.push_back({"many distinct letters", random_words(random, 3000, "abcdefghijklmnopqrstuvwxyz", 14)});
  return list;
}

TEST(TrieEquivalence, SameTrieAsTheLiteralBuild) {
  for (const ListCase& c : cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lexfind_test::trie_difference(lexfind_test::trie_of(c.words),
                                            lexfind_literal::build_trie(c.words)),
              "");
  }
}

// The comparison itself sees a wrong mark, a wrong entry, a missing node and a node out of order.
TEST(TrieEquivalence, ComparisonSeesEachKindOfDifference) {
  const std::vector<std::string> words = {"bat", "bar", "at"};
  const auto literal = lexfind_literal::build_trie(words);
  const lexfind::SuffixTrie good = lexfind_test::trie_of(words);
  ASSERT_EQ(lexfind_test::trie_difference(good, literal), "");

  lexfind::SuffixTrie mark = good;
  mark.nodes[0].word_edges ^= 1u << ('t' - 'a');
  lexfind::SuffixTrie entry = good;
  std::swap(entry.entries[0], entry.entries[1]);
  lexfind::SuffixTrie order = good;
  std::swap(order.nodes[1], order.nodes[2]);
  for (const lexfind::SuffixTrie* wrong : {&mark, &entry, &order}) {
    EXPECT_NE(lexfind_test::trie_difference(*wrong, literal), "");
  }
  EXPECT_NE(lexfind_test::trie_difference(good, lexfind_literal::build_trie({"bat", "bar", "a"})), "");
}

}  // namespace
