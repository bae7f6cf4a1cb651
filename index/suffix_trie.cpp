#include "index/suffix_trie.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "index/memory_budget.h"
#include "index/word_index.h"

namespace lexfind {

TrieNode reset_node() {
  TrieNode node;
  std::fill(std::begin(node.edge_mark), std::end(node.edge_mark), MARK_NONE);
  return node;
}

std::size_t trie_node_limit() {
  const std::size_t by_index = std::numeric_limits<NodeIndex>::max();  // node 0 .. 2^32 - 2
  // The node array doubles as it grows, and while it moves the old and the new array are both
  // held: up to three times the nodes in use. Counting four nodes' size per node keeps the array
  // within three quarters of the budget and leaves the last quarter to entries and words, so the
  // limit refuses a load before the allocator runs dry.
  return std::min(by_index, memory_budget_bytes() / (4 * sizeof(TrieNode)));
}

namespace {

// Enters the key of word `word` that starts at `start` (a letter), marked `mark`.
void insert_key(std::vector<TrieNode>& nodes, std::size_t node_limit, const std::string& text,
                std::size_t start, EdgeMark mark, WordId word) {
  NodeIndex current = 0;
  for (std::size_t k = start; k < text.size(); ++k) {
    const unsigned char byte = static_cast<unsigned char>(text[k]);
    if (!is_letter(byte)) continue;  // passed over inside a key
    const int x = letter_index(byte);
    if (nodes[current].edge_mark[x] == MARK_NONE) {
      if (nodes.size() >= node_limit) throw std::bad_alloc();
      const NodeIndex fresh = static_cast<NodeIndex>(nodes.size());
      // Refer to the parent by index, not by reference: push_back may move `nodes`.
      nodes[current].edge_mark[x] = mark;
      nodes[current].child[x] = fresh;
      nodes.push_back(reset_node());
      current = fresh;
    } else {
      // A whole-word key raises a suffix edge; a mark is never lowered.
      if (nodes[current].edge_mark[x] < mark) nodes[current].edge_mark[x] = mark;
      current = nodes[current].child[x];
    }
  }
  nodes[current].entries.push_back(WordRef{mark, word});
}

}  // namespace

void build_trie(WordIndex& index) {
  const std::size_t node_limit = trie_node_limit();
  std::vector<TrieNode> nodes;
  nodes.push_back(reset_node());
  for (std::size_t i = 0; i < index.words.size(); ++i) {
    const std::string& text = index.words[i];
    for (std::size_t start = 0; start < text.size(); ++start) {
      // A start position at a byte that is not a letter makes no key.
      if (!is_letter(static_cast<unsigned char>(text[start]))) continue;
      insert_key(nodes, node_limit, text, start, start == 0 ? MARK_WORD : MARK_SUFFIX,
                 static_cast<WordId>(i));
    }
  }
  index.nodes.swap(nodes);
}

}  // namespace lexfind
