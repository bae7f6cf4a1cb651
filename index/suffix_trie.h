// index/suffix_trie.h: the suffix trie over the letters a..z, stored in level order. Owns
// SuffixTrie, TrieNode, EdgeMark and build_trie.
//
// Every suffix of every word that starts at a letter is entered as a key: the letters from that
// position to the end of the word, other bytes passed over. The key from position 0 is the word's
// whole-word key (MARK_WORD), every later one a suffix key (MARK_SUFFIX). There is one node for
// each distinct prefix of a key; each edge carries the highest mark of the keys that pass along
// it, so a search that must match from a word's first letter follows only MARK_WORD edges; each
// node holds the words whose keys end there, in word order.
//
// Level order: node 0 is the root, then every node one letter deep, then two, and so on; within a
// depth the nodes stand in the alphabetical order of the letters on their path from the root.
// That is the order in which a search collects, and it makes the children of a node contiguous,
// in letter order, and the children of a contiguous run of nodes at one depth a contiguous run at
// the next. So a node needs no child table: a bitmap of its edges and where its children begin;
// the child for a letter is the first child plus the number of edges for lower letters. The
// entries live in two arrays, node after node: the whole-word entries alone, and all entries;
// a run of nodes owns a contiguous slice of each.
//
// A suffix edge leads only to suffix edges and suffix entries (a whole-word key passing below it
// would have raised it), so a search that needs whole words may take every child of a run, as
// long as it reads only the whole-word entries.
//
// Tested by tests/suffix_trie_test.cpp (tries drawn by path) and tests/trie_equivalence_test.cpp
// (against the literal build, entering every key from the root, in tests/literal_trie.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "index/letters.h"
#include "index/memory_budget.h"
#include "index/word_text.h"

namespace lexfind {

using NodeIndex = std::uint32_t;

enum EdgeMark : std::uint8_t { MARK_NONE = 0, MARK_SUFFIX = 1, MARK_WORD = 2 };

struct TrieNode {
  std::uint32_t edges;             // bit x: an edge for letter x (MARK_SUFFIX or MARK_WORD)
  std::uint32_t word_edges;        // bit x: the edge for letter x is MARK_WORD
  NodeIndex first_child;           // the child for the lowest letter; for a leaf, where it would be
  std::uint32_t first_word_entry;  // into SuffixTrie::word_entries
  std::uint32_t first_entry;       // into SuffixTrie::entries
};

struct SuffixTrie {
  // Level order, followed by one end node that closes the last run: the children, word entries
  // and entries of node n run up to where those of node n + 1 begin. Empty until a load succeeds.
  std::vector<TrieNode> nodes;
  // The whole-word entries of each node, in word order: the rows of the words' key lengths. An
  // index moves them into its words (WordText::row_words), which result lists share.
  std::vector<WordId> word_entries;
  std::vector<WordId> entries;  // all entries of each node, in word order

  bool empty() const { return nodes.empty(); }
};

// The trie of `words`. Every array of the build is charged to `allowance` before it is allocated
// (std::bad_alloc when it does not fit); the arrays of the trie returned stay charged.
SuffixTrie build_trie(const WordText& words, LoadAllowance& allowance);

}  // namespace lexfind
