// index/suffix_trie.h: the suffix trie over the letters a..z. Owns TrieNode, WordRef, EdgeMark,
// reset_node and build_trie.
//
// Every suffix of every word that starts at a letter is entered as a key: the letters from that
// position to the end of the word, other bytes passed over. The key from position 0 is the word's
// whole-word key (MARK_WORD), every later one a suffix key (MARK_SUFFIX). Each edge carries the
// highest mark of the keys that pass along it, so a search that must match from a word's first
// letter follows only MARK_WORD edges.
//
// Nodes live in WordIndex::nodes and name one another by index; node 0 is the root. A node is
// created the first time a walk needs it, so node numbers follow the order of the walks: words in
// file order, start positions from the left, letters from left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lexfind {

struct WordIndex;

using NodeIndex = std::uint32_t;
using WordId = std::uint32_t;  // a position in WordIndex::words

enum EdgeMark : std::uint8_t { MARK_NONE = 0, MARK_SUFFIX = 1, MARK_WORD = 2 };

constexpr int LETTER_COUNT = 26;

// Only a..z take part; uppercase letters, digits and bytes from 0x80 up are passed over.
inline bool is_letter(unsigned char byte) { return byte >= 'a' && byte <= 'z'; }
inline int letter_index(unsigned char byte) { return byte - 'a'; }

struct WordRef {
  EdgeMark mark;  // MARK_WORD for a whole-word key, MARK_SUFFIX for a suffix key
  WordId word;
};

// Where a node's entries stand in WordIndex::entry_pool: `count` WordRefs from `first` on. All
// entries of the trie share that one array, so a node costs no allocation of its own and the
// node stays trivially copyable. Read them with entries_of() (word_index.h).
struct EntryRange {
  std::uint32_t first;
  std::uint32_t count;
};

struct TrieNode {
  EdgeMark edge_mark[LETTER_COUNT];  // MARK_NONE: no edge for this letter
  NodeIndex child[LETTER_COUNT];     // read only where edge_mark is not MARK_NONE
  EntryRange entries;                // keys that end here, in ascending word order
};

// A node without edges or entries (child slots zero; nothing reads them before the edge's mark
// is set).
TrieNode reset_node();

// Replaces index.nodes and index.entry_pool by the trie of index.words. The new trie is built
// aside and swapped in, so running out of memory (std::bad_alloc, also raised when the trie would
// outgrow trie_node_limit(), before the memory for it is asked for) leaves the index as it was.
//
// The trie is the one that walking every key from the root gives, node numbering and entry order
// included, but it is built faster: a key that shares its first bytes with the key at the same
// start position of the previous word resumes that walk where the shared bytes end (sorted word
// lists share long prefixes); a word of more than 64 bytes starts each key where the previous
// key left the nodes already there, through suffix links, so that its time follows the nodes it
// makes rather than its length squared; the node array is reserved from an estimate and asked
// for huge pages, and the entries are gathered into one pool at the end.
void build_trie(WordIndex& index);

// The most nodes a trie may hold: node indices are 32-bit, and the node array, with room to
// grow, must fit in the memory the process can have (see memory_budget.h).
std::size_t trie_node_limit();

}  // namespace lexfind
