// index/trie_shape.h: the first half of build_trie. Enters every key into a trie whose nodes are
// numbered in the order the walks make them, with a compact node: a bitmap of its edges, a bitmap
// of the edges marked MARK_WORD, and its only child or a block of child numbers in letter order.
// build_trie then lays it out in level order (suffix_trie.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "index/letters.h"
#include "index/memory_budget.h"
#include "index/word_text.h"

namespace lexfind {

using ShapeIndex = std::uint32_t;  // a shape node, numbered in the order the walks make them

struct ShapeNode {
  std::uint32_t edges;       // bit x: an edge for letter x
  std::uint32_t word_edges;  // bit x: that edge is MARK_WORD
  // With one edge, the child itself (most nodes deep in a word have one: a step needs no second
  // look-up); with more, where the children stand in TrieShape::child_slots, in letter order.
  std::uint32_t block;
};

struct TrieShape {
  std::vector<ShapeNode> nodes;         // node 0 is the root
  std::vector<ShapeIndex> child_slots;  // blocks of 1, 2, 4, ... 32 slots
  // The node each key ends at, in key order: words in order, start positions from the left.
  std::vector<ShapeIndex> key_nodes;

  // The child for letter x; the edge must exist.
  ShapeIndex child(ShapeIndex node, int x) const {
    const ShapeNode& n = nodes[node];
    if ((n.edges & (n.edges - 1)) == 0) return n.block;
    return child_slots[n.block +
                       static_cast<std::uint32_t>(count_bits(n.edges & letters_below(x)))];
  }
  // The children of `node`, in letter order: count_bits(edges) of them.
  const ShapeIndex* children(const ShapeNode& node) const {
    return (node.edges & (node.edges - 1)) == 0 ? &node.block : child_slots.data() + node.block;
  }
};

// Every key of `words` entered, with every array charged to `allowance`.
TrieShape build_shape(const WordText& words, LoadAllowance& allowance);

}  // namespace lexfind
