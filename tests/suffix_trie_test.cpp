// The trie build_trie makes, drawn node by node in level order, each node named by the letters
// on its path: "ab: t W | W0 S4" reads the node for ab has an edge t marked MARK_WORD, and holds
// the entries (MARK_WORD, word 0) and (MARK_SUFFIX, word 4). The root is "-".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/word_index.h"
#include "tests/trie_compare.h"

using lexfind::MARK_NONE;
using lexfind::MARK_WORD;
using lexfind::NodeIndex;
using lexfind::SuffixTrie;

namespace {

std::string mark_letter(lexfind::EdgeMark mark) { return mark == MARK_WORD ? "W" : "S"; }

std::string draw(const SuffixTrie& trie) {
  std::vector<std::string> paths(lexfind_test::node_count(trie));
  std::string out;
  for (NodeIndex n = 0; n < lexfind_test::node_count(trie); ++n) {
    std::string line = n == 0 ? "-:" : paths[n] + ":";
    for (int x = 0; x < lexfind::LETTER_COUNT; ++x) {
      const lexfind::EdgeMark mark = lexfind_test::edge_mark(trie, n, x);
      if (mark == MARK_NONE) continue;
      const char letter = static_cast<char>('a' + x);
      paths[lexfind_test::child(trie, n, x)] = paths[n] + letter;
      line += " " + std::string(1, letter) + " " + mark_letter(mark);
    }
    const auto entries = lexfind_test::entries_of(trie, trie.word_entries, n);
    if (!entries.empty()) {
      line += " |";
      for (const auto& entry : entries) line += " " + mark_letter(entry.first) + std::to_string(entry.second);
    }
    out += line + "\n";
  }
  return out;
}

struct TrieCase {
  const char* name;
  std::vector<std::string> words;
  const char* drawing;
};

const TrieCase TRIE_CASES[] = {
    {"the suffix b raises the root's edge b once the word b passes", {"ab", "b"},
     "-: a W b W\n"
     "a: b W\n"
     "b: | S0 W1\n"
     "ab: | W0\n"},
    {"shared prefix ba, suffix edges below a", {"bat", "bar"},
     "-: a S b W r S t S\n"
     "a: r S t S\n"
     "b: a W\n"
     "r: | S1\n"
     "t: | S0\n"
     "ar: | S1\n"
     "at: | S0\n"
     "ba: r W t W\n"
     "bar: | W1\n"
     "bat: | W0\n"},
    {"a word mark is never lowered by a later suffix", {"aa"},
     "-: a W\n"
     "a: a W | S0\n"
     "aa: | W0\n"},
    {"a hyphen inside is passed over, a start at it abandoned", {"a-b"},
     "-: a W b S\n"
     "a: b W\n"
     "b: | S0\n"
     "ab: | W0\n"},
    {"an uppercase first letter gives no whole-word key", {"Ab"},
     "-: b S\n"
     "b: | S0\n"},
    {"equal lines each get their entries", {"ab", "ab"},
     "-: a W b S\n"
     "a: b W\n"
     "b: | S0 S1\n"
     "ab: | W0 W1\n"},
    {"empty and letterless lines take a word index, nothing else", {"", "-", "ab"},
     "-: a W b S\n"
     "a: b W\n"
     "b: | S2\n"
     "ab: | W2\n"},
    {"an empty list gives the root alone", {}, "-:\n"},
};

TEST(BuildTrie, Drawings) {
  for (const TrieCase& c : TRIE_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draw(lexfind_test::trie_of(c.words)), c.drawing);
  }
}

// A node's children, and a run's, are contiguous; a leaf says where its children would begin,
// and the end node closes the last depth.
TEST(BuildTrie, LeavesAndTheEndNodeCloseTheRuns) {
  const SuffixTrie trie = lexfind_test::trie_of({"ab", "b"});  // -, a, b, ab
  ASSERT_EQ(trie.nodes.size(), 5u);
  const NodeIndex first_children[] = {1, 3, 4, 4, 4};
  for (NodeIndex n = 0; n < 5; ++n) EXPECT_EQ(trie.nodes[n].first_child, first_children[n]) << n;
  EXPECT_EQ(trie.nodes[4].first_entry, trie.entries.size());
  EXPECT_EQ(trie.nodes[4].first_word_entry, trie.word_entries.size());
}

}  // namespace
