// tests/literal_trie.h: the straightforward build of the suffix trie, kept as the oracle of
// tests/trie_equivalence_test.cpp and as the yardstick of the benchmark.
//
// It is the first version of the index, unchanged in its working: the file is read whole and
// split into lines, the node array grows by push_back with no reserve, every key is walked from
// the root, each node has 26 child slots and keeps its entries in a std::vector of its own.
// lexfind's build must give exactly this trie: the same nodes, reached by the same letters, with
// the same marks and the same entries in the same order (its numbering differs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lexfind_literal {

constexpr int LETTER_COUNT = 26;
enum Mark : std::uint8_t { NONE = 0, SUFFIX = 1, WORD = 2 };

struct Ref {
  Mark mark;
  std::uint32_t word;
};

struct Node {
  Mark edge_mark[LETTER_COUNT];
  std::uint32_t child[LETTER_COUNT];
  std::vector<Ref> entries;
};

struct Index {
  std::vector<std::string> words;
  std::vector<Node> nodes;
};

std::vector<std::string> split_lines(const char* bytes, std::size_t size);

// The trie of `words`, node 0 the root.
std::vector<Node> build_trie(const std::vector<std::string>& words);

// The first version's search walk over such a trie, up to the word indices it lists (adjacent
// repeats dropped): frontier steps without prefetching, then the entries collected depth by depth.
std::vector<std::uint32_t> search_ids(const std::vector<Node>& nodes, const std::string& pattern);

// Reads the file whole, splits it and builds the trie; false when it cannot be read.
bool load_word_list(Index& index, const char* path);

}  // namespace lexfind_literal
