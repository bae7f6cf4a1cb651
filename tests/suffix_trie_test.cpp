// The trie build_trie makes, drawn node by node: "2: t->3 W | W0 S4" reads node 2 has an edge t
// to node 3 marked MARK_WORD, and holds the entries (MARK_WORD, word 0) and (MARK_SUFFIX, word 4).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/word_index.h"

using lexfind::MARK_NONE;
using lexfind::MARK_WORD;
using lexfind::TrieNode;
using lexfind::WordIndex;

namespace {

std::string mark_letter(lexfind::EdgeMark mark) { return mark == MARK_WORD ? "W" : "S"; }

std::string draw(const WordIndex& index) {
  const std::vector<TrieNode>& nodes = index.nodes;
  std::string out;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    std::string line = std::to_string(n) + ":";
    for (int x = 0; x < lexfind::LETTER_COUNT; ++x) {
      if (nodes[n].edge_mark[x] == MARK_NONE) continue;
      line += " " + std::string(1, static_cast<char>('a' + x)) + "->" +
              std::to_string(nodes[n].child[x]) + " " + mark_letter(nodes[n].edge_mark[x]);
    }
    const lexfind::EntrySpan entries = lexfind::entries_of(index, static_cast<lexfind::NodeIndex>(n));
    if (!entries.empty()) {
      line += " |";
      for (const lexfind::WordRef& ref : entries) {
        line += " " + mark_letter(ref.mark) + std::to_string(ref.word);
      }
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
     "0: a->1 W b->3 W\n"
     "1: b->2 W\n"
     "2: | W0\n"
     "3: | S0 W1\n"},
    {"shared prefix ba, suffix edges below a", {"bat", "bar"},
     "0: a->4 S b->1 W r->9 S t->6 S\n"
     "1: a->2 W\n"
     "2: r->7 W t->3 W\n"
     "3: | W0\n"
     "4: r->8 S t->5 S\n"
     "5: | S0\n"
     "6: | S0\n"
     "7: | W1\n"
     "8: | S1\n"
     "9: | S1\n"},
    {"a word mark is never lowered by a later suffix", {"aa"},
     "0: a->1 W\n"
     "1: a->2 W | S0\n"
     "2: | W0\n"},
    {"a hyphen inside is passed over, a start at it abandoned", {"a-b"},
     "0: a->1 W b->3 S\n"
     "1: b->2 W\n"
     "2: | W0\n"
     "3: | S0\n"},
    {"an uppercase first letter gives no whole-word key", {"Ab"},
     "0: b->1 S\n"
     "1: | S0\n"},
    {"equal lines each get their entries", {"ab", "ab"},
     "0: a->1 W b->3 S\n"
     "1: b->2 W\n"
     "2: | W0 W1\n"
     "3: | S0 S1\n"},
    {"empty and letterless lines take a word index, nothing else", {"", "-", "ab"},
     "0: a->1 W b->3 S\n"
     "1: b->2 W\n"
     "2: | W2\n"
     "3: | S2\n"},
    {"an empty list gives the root alone", {}, "0:\n"},
};

TEST(BuildTrie, Drawings) {
  for (const TrieCase& c : TRIE_CASES) {
    SCOPED_TRACE(c.name);
    WordIndex index;
    index.words = c.words;
    lexfind::build_trie(index);
    EXPECT_EQ(draw(index), c.drawing);
  }
}

TEST(BuildTrie, RebuildDiscardsOldNodes) {
  WordIndex index;
  index.words = {"banana"};
  lexfind::build_trie(index);
  index.words = {"Ab"};
  lexfind::build_trie(index);
  EXPECT_EQ(draw(index), "0: b->1 S\n1: | S0\n");
}

}  // namespace
