#include "search/pattern_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lexfind {

// ---- ResultList ----

ResultList::ResultList(std::initializer_list<std::string> words) {
  std::size_t bytes = 0;
  for (const std::string& word : words) bytes += word.size() + 1;
  reserve(words.size(), bytes);
  for (const std::string& word : words) push_back(word);
}

void ResultList::reserve(std::size_t words, std::size_t bytes) {
  starts_.reserve(starts_.size() + words);
  text_.reserve(text_.size() + bytes);
}

void ResultList::push_back(const char* bytes, std::size_t length) {
  starts_.push_back(text_.size());
  text_.insert(text_.end(), bytes, bytes + length);
  text_.push_back('\0');
}

bool operator==(const ResultList& a, const ResultList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const ResultWord x = a[i];
    const ResultWord y = b[i];
    if (x.length != y.length || std::memcmp(x.text, y.text, x.length) != 0) return false;
  }
  return true;
}

bool operator==(const ResultList& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const ResultWord x = a[i];
    if (x.length != b[i].size() || std::memcmp(x.text, b[i].data(), x.length) != 0) return false;
  }
  return true;
}

// ---- The walk ----

namespace {

using Frontier = std::vector<NodeIndex>;

// How many frontier positions ahead the walk asks for the nodes it is about to read. The frontier
// knows every node of the step in advance, so their memory accesses can overlap instead of
// waiting one after the other on nodes scattered over the whole array.
constexpr std::size_t NODE_AHEAD = 12;
constexpr std::size_t ENTRY_AHEAD = 6;  // entries: once their node has arrived
constexpr std::size_t WORD_AHEAD = 16;

inline void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// Every cache line of a node: its marks, its children and its entry range.
inline void prefetch_node(const TrieNode& node) {
  const char* bytes = reinterpret_cast<const char*>(&node);
  prefetch(bytes);
  prefetch(bytes + 64);
  prefetch(bytes + sizeof(TrieNode) - 1);
}

inline int lowest_bit(std::uint32_t bits) {
#if defined(__GNUC__)
  return __builtin_ctz(bits);
#else
  int x = 0;
  while (!(bits & 1u)) {
    bits >>= 1;
    ++x;
  }
  return x;
#endif
}

// Bit x set where the edge for letter x is marked at least `min_mark`.
inline std::uint32_t followed_edges(const TrieNode& node, EdgeMark min_mark) {
  std::uint32_t bits = 0;
  for (int x = 0; x < LETTER_COUNT; ++x) {
    bits |= static_cast<std::uint32_t>(node.edge_mark[x] >= min_mark) << x;
  }
  return bits;
}

// Every child of `frontier` along an edge marked at least `min_mark`: nodes in frontier order,
// and within a node letters a to z, so the next frontier stays in alphabetical order.
void step_any_letter(const std::vector<TrieNode>& nodes, const Frontier& frontier,
                     EdgeMark min_mark, Frontier& next) {
  next.clear();
  const std::size_t size = frontier.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (i + NODE_AHEAD < size) prefetch_node(nodes[frontier[i + NODE_AHEAD]]);
    const TrieNode& node = nodes[frontier[i]];
    for (std::uint32_t bits = followed_edges(node, min_mark); bits != 0; bits &= bits - 1) {
      next.push_back(node.child[lowest_bit(bits)]);
    }
  }
}

void step_letter(const std::vector<TrieNode>& nodes, const Frontier& frontier, int x,
                 EdgeMark min_mark, Frontier& next) {
  next.clear();
  const std::size_t size = frontier.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (i + NODE_AHEAD < size) {
      const TrieNode& ahead = nodes[frontier[i + NODE_AHEAD]];
      prefetch(&ahead.edge_mark[x]);
      prefetch(&ahead.child[x]);
    }
    const TrieNode& node = nodes[frontier[i]];
    if (node.edge_mark[x] >= min_mark) next.push_back(node.child[x]);
  }
}

// The entries of `frontier` marked at least `min_mark`, appended to `collected` (a word equal to
// the last one appended is passed over), and, when `next` is given, the next frontier as
// step_any_letter makes it, in the same pass over the nodes.
void collect_and_step(const WordIndex& index, const Frontier& frontier, EdgeMark min_mark,
                      std::vector<WordId>& collected, Frontier* next) {
  const std::vector<TrieNode>& nodes = index.nodes;
  const WordRef* pool = index.entry_pool.data();
  if (next != nullptr) next->clear();
  const std::size_t size = frontier.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (i + NODE_AHEAD < size) prefetch_node(nodes[frontier[i + NODE_AHEAD]]);
    if (i + ENTRY_AHEAD < size) {
      const EntryRange ahead = nodes[frontier[i + ENTRY_AHEAD]].entries;
      if (ahead.count != 0) prefetch(pool + ahead.first);
    }
    const TrieNode& node = nodes[frontier[i]];
    const WordRef* ref = pool + node.entries.first;
    const WordRef* const end = ref + node.entries.count;
    for (; ref != end; ++ref) {
      if (ref->mark < min_mark) continue;
      // Repeats are dropped only next to each other, by word position: equal lines are each
      // listed.
      if (!collected.empty() && collected.back() == ref->word) continue;
      collected.push_back(ref->word);
    }
    if (next != nullptr) {
      for (std::uint32_t bits = followed_edges(node, min_mark); bits != 0; bits &= bits - 1) {
        next->push_back(node.child[lowest_bit(bits)]);
      }
    }
  }
}

}  // namespace

std::vector<WordId> search_word_ids(const WordIndex& index, const std::string& pattern) {
  std::vector<WordId> collected;
  const std::vector<TrieNode>& nodes = index.nodes;
  if (nodes.empty()) return collected;  // nothing loaded yet

  // The trailing star is taken first: "*" alone is a trailing star, "**" is both.
  std::size_t core_begin = 0;
  std::size_t core_end = pattern.size();
  bool trailing_star = false;
  bool leading_star = false;
  if (core_end > core_begin && pattern[core_end - 1] == '*') {
    trailing_star = true;
    --core_end;
  }
  if (core_end > core_begin && pattern[core_begin] == '*') {
    leading_star = true;
    ++core_begin;
  }
  EdgeMark min_mark = leading_star ? MARK_SUFFIX : MARK_WORD;

  Frontier frontier{0};
  Frontier next;
  for (std::size_t k = core_begin; k < core_end; ++k) {
    const unsigned char byte = static_cast<unsigned char>(pattern[k]);
    if (byte == '%') {
      step_any_letter(nodes, frontier, min_mark, next);
    } else if (is_letter(byte)) {
      step_letter(nodes, frontier, letter_index(byte), min_mark, next);
    } else {
      continue;  // every other byte, an inner "*" included, is ignored
    }
    frontier.swap(next);
    if (frontier.empty()) return collected;
  }

  // "*...*" around nothing that matches a letter lists every word once, as "*" does, rather
  // than every suffix of every word.
  if (leading_star && trailing_star && frontier.size() == 1 && frontier[0] == 0) {
    min_mark = MARK_WORD;
  }

  while (!frontier.empty()) {
    collect_and_step(index, frontier, min_mark, collected, trailing_star ? &next : nullptr);
    if (!trailing_star) break;
    frontier.swap(next);
  }
  return collected;
}

ResultList search_pattern(const WordIndex& index, const std::string& pattern) {
  const std::vector<WordId> found = search_word_ids(index, pattern);
  const std::vector<std::string>& words = index.words;
  const std::size_t count = found.size();
  // Sized first, so the words are copied once into a buffer that never moves.
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + WORD_AHEAD < count) prefetch(&words[found[i + WORD_AHEAD]]);
    bytes += words[found[i]].size() + 1;
  }
  ResultList result;
  result.reserve(count, bytes);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + WORD_AHEAD < count) prefetch(words[found[i + WORD_AHEAD]].data());
    result.push_back(words[found[i]]);
  }
  return result;
}

}  // namespace lexfind
