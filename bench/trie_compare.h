// bench/trie_compare.h: node-for-node comparison of lexfind's trie with the literal build's.
// Used by the benchmark (on real dictionaries) and by tests/trie_equivalence_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "bench/literal_trie.h"
#include "index/word_index.h"

namespace lexfind_bench {

// "" when both tries have the same nodes in the same numbering, each with the same edges, marks
// and children, and the same entries in the same order; otherwise where they first differ.
inline std::string trie_difference(const lexfind::WordIndex& fast,
                                   const std::vector<lexfind_literal::Node>& literal) {
  if (fast.nodes.size() != literal.size()) {
    return "node count " + std::to_string(fast.nodes.size()) + " against " +
           std::to_string(literal.size());
  }
  for (std::size_t n = 0; n < literal.size(); ++n) {
    const lexfind::TrieNode& a = fast.nodes[n];
    const lexfind_literal::Node& b = literal[n];
    const std::string where = "node " + std::to_string(n);
    for (int x = 0; x < lexfind::LETTER_COUNT; ++x) {
      if (static_cast<int>(a.edge_mark[x]) != static_cast<int>(b.edge_mark[x])) {
        return where + ": mark of letter " + std::string(1, static_cast<char>('a' + x));
      }
      if (b.edge_mark[x] != lexfind_literal::NONE && a.child[x] != b.child[x]) {
        return where + ": child of letter " + std::string(1, static_cast<char>('a' + x));
      }
    }
    const lexfind::EntrySpan entries = lexfind::entries_of(fast, static_cast<lexfind::NodeIndex>(n));
    if (entries.size() != b.entries.size()) return where + ": entry count";
    for (std::size_t e = 0; e < b.entries.size(); ++e) {
      const lexfind::WordRef& ra = entries.begin()[e];
      if (static_cast<int>(ra.mark) != static_cast<int>(b.entries[e].mark) ||
          ra.word != b.entries[e].word) {
        return where + ": entry " + std::to_string(e);
      }
    }
  }
  return "";
}

}  // namespace lexfind_bench
