// build_trie: the keys are entered into a trie numbered in the order the walks make its nodes
// (trie_shape.cpp), which is then laid out in level order by a breadth-first walk: a queue that
// takes each node's children in letter order hands out the nodes depth by depth and, within a
// depth, in the alphabetical order of their paths. The entries are filed last, node after node,
// each node's in word order.
#include "index/suffix_trie.h"

#include <string_view>

#include "index/prefetch.h"
#include "index/trie_shape.h"

namespace lexfind {

namespace {

// How many rounds ahead the loops below ask for what they will read: the queue, the keys and the
// renumbering all know their addresses in advance.
constexpr std::size_t AHEAD = 16;

// Node k of the level order is shape node order[k]; its children are the next ones the queue
// hands out, so each node's first child is the queue's length when the node is reached.
void lay_out_nodes(const TrieShape& shape, SuffixTrie& trie, std::vector<NodeIndex>& order,
                   LoadAllowance& allowance) {
  const std::size_t count = shape.nodes.size();
  reserve_filled(order, count, allowance);
  reserve_filled(trie.nodes, count + std::uint64_t{1}, allowance);
  order.push_back(0);
  for (std::size_t k = 0; k < count; ++k) {
    if (k + AHEAD < order.size()) prefetch(&shape.nodes[order[k + AHEAD]]);
    if (k + AHEAD / 2 < order.size()) prefetch(shape.children(shape.nodes[order[k + AHEAD / 2]]));
    const ShapeNode& node = shape.nodes[order[k]];
    trie.nodes.push_back(
        TrieNode{node.edges, node.word_edges, static_cast<NodeIndex>(order.size()), 0, 0});
    const NodeIndex* children = shape.children(node);
    const int child_count = count_bits(node.edges);
    for (int c = 0; c < child_count; ++c) order.push_back(children[c]);
  }
  trie.nodes.push_back(TrieNode{0, 0, static_cast<NodeIndex>(count), 0, 0});  // the end node
}

// Calls visit(key number, word, whole-word key?) for every key, in the order the shape entered
// them: words in order, start positions from the left.
template <class Visit>
void for_each_key(const WordText& words, Visit visit) {
  std::size_t key = 0;
  for (WordId i = 0; i < words.size(); ++i) {
    const std::string_view text = words.view(i);
    for (std::size_t start = 0; start < text.size(); ++start) {
      if (is_letter(static_cast<unsigned char>(text[start]))) visit(key++, i, start == 0);
    }
  }
}

// The entries, node after node, each node's in word order: the keys come in word order, so
// filling each node's slice from its front keeps it so. The node fields count a node's entries
// first, then say where its slice begins and, as the fill cursor, move on through it to where it
// ends, which is where the next node's begins: moved one node down, they say where each begins.
void file_entries(const WordText& words, const std::vector<NodeIndex>& key_nodes, SuffixTrie& trie,
                  LoadAllowance& allowance) {
  std::vector<TrieNode>& nodes = trie.nodes;
  std::uint64_t word_keys = 0;
  const std::size_t key_count = key_nodes.size();
  for_each_key(words, [&](std::size_t key, WordId, bool whole) {
    if (key + AHEAD < key_count) prefetch(&nodes[key_nodes[key + AHEAD]]);
    TrieNode& node = nodes[key_nodes[key]];
    ++node.first_entry;
    if (whole) {
      ++node.first_word_entry;
      ++word_keys;
    }
  });
  std::uint32_t word_total = 0;
  std::uint32_t total = 0;
  for (TrieNode& node : nodes) {
    word_total += node.first_word_entry;
    total += node.first_entry;
    node.first_word_entry = word_total - node.first_word_entry;
    node.first_entry = total - node.first_entry;
  }
  reserve_filled(trie.word_entries, word_keys, allowance);
  reserve_filled(trie.entries, key_nodes.size(), allowance);
  trie.word_entries.resize(static_cast<std::size_t>(word_keys));
  trie.entries.resize(key_nodes.size());
  for_each_key(words, [&](std::size_t key, WordId word, bool whole) {
    if (key + AHEAD < key_count) prefetch(&nodes[key_nodes[key + AHEAD]]);
    TrieNode& node = nodes[key_nodes[key]];
    if (whole) trie.word_entries[node.first_word_entry++] = word;
    trie.entries[node.first_entry++] = word;
  });
  for (std::size_t n = nodes.size() - 1; n > 0; --n) {
    nodes[n].first_word_entry = nodes[n - 1].first_word_entry;
    nodes[n].first_entry = nodes[n - 1].first_entry;
  }
  nodes[0].first_word_entry = 0;
  nodes[0].first_entry = 0;
}

}  // namespace

SuffixTrie build_trie(const WordText& words, LoadAllowance& allowance) {
  TrieShape shape = build_shape(words, allowance);
  SuffixTrie trie;
  std::vector<NodeIndex> order;
  lay_out_nodes(shape, trie, order, allowance);
  release_charged(shape.nodes, allowance);
  release_charged(shape.child_slots, allowance);

  // The keys' nodes, renumbered in place.
  std::vector<NodeIndex> level_of;
  reserve_filled(level_of, order.size(), allowance);
  level_of.resize(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k + AHEAD < order.size()) prefetch(&level_of[order[k + AHEAD]]);
    level_of[order[k]] = static_cast<NodeIndex>(k);
  }
  release_charged(order, allowance);
  std::vector<NodeIndex>& key_nodes = shape.key_nodes;
  for (std::size_t k = 0; k < key_nodes.size(); ++k) {
    if (k + AHEAD < key_nodes.size()) prefetch(&level_of[key_nodes[k + AHEAD]]);
    key_nodes[k] = level_of[key_nodes[k]];
  }
  release_charged(level_of, allowance);

  file_entries(words, shape.key_nodes, trie, allowance);
  release_charged(shape.key_nodes, allowance);
  return trie;
}

}  // namespace lexfind
