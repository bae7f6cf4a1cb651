#include "search/pattern_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lexfind {

// ---- ResultList ----

void ResultList::append_words(const std::vector<std::string>& words, const WordId* ids,
                              std::size_t count) {
  // One pass: each word is read once (its string object fetched ahead, then the characters of a
  // word too long to sit inside its string object), and the text grows by doubling from a guess
  // of ten bytes a word; moving it is a sequential copy.
  constexpr std::size_t AHEAD = 24;
  const std::size_t first_word = starts_.size();
  starts_.resize(first_word + count);
  std::size_t at = text_.size();
  if (text_.capacity() < at + count * 10) text_.reserve(at + count * 10);
  text_.resize(text_.capacity());
  std::size_t* const starts = starts_.data() + first_word;
  for (std::size_t i = 0; i < count; ++i) {
#if defined(__GNUC__)
    if (i + AHEAD < count) __builtin_prefetch(&words[ids[i + AHEAD]]);
    if (i + AHEAD / 2 < count) __builtin_prefetch(words[ids[i + AHEAD / 2]].data());
#endif
    const std::string& word = words[ids[i]];
    const std::size_t length = word.size();
    if (text_.size() - at < length + 1) text_.resize(std::max(text_.size() * 2, at + length + 1));
    starts[i] = at;
    std::memcpy(text_.data() + at, word.data(), length);
    at += length;
    text_[at++] = '\0';
  }
  text_.resize(at);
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
// While the next frontier is short, each child is also asked for as it is found: a step of a few
// hundred nodes then waits once for all of them rather than a dozen at a time.
constexpr std::size_t PUSH_AHEAD = 1024;

inline void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// Every cache line of a node: its marks, its children and its entry range. A node of 140 bytes
// spans three lines, or four where it starts late in one.
inline void prefetch_node(const TrieNode& node) {
  const char* bytes = reinterpret_cast<const char*>(&node);
  prefetch(bytes);
  prefetch(bytes + 64);
  prefetch(bytes + 128);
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

// One bit per byte of `word`: bit k set when byte k is a mark of at least `min_mark`. Marks are
// 0, 1 or 2, so "at least 2" is bit 1 of the byte and "at least 1" is bit 0 or bit 1. The
// multiplication gathers bit 0 of each byte into the top byte, byte k's bit landing at 56 + k.
inline std::uint32_t marks_at_least(std::uint64_t word, EdgeMark min_mark) {
  const std::uint64_t low_bits = 0x0101010101010101ull;
  const std::uint64_t flags =
      (min_mark >= MARK_WORD ? (word >> 1) : (word | (word >> 1))) & low_bits;
  return static_cast<std::uint32_t>((flags * 0x0102040810204080ull) >> 56);
}

// Bit x set where the edge for letter x is marked at least `min_mark`.
inline std::uint32_t followed_edges(const TrieNode& node, EdgeMark min_mark) {
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Eight marks at a time: letters a..h, i..p, q..x, then y and z.
  std::uint64_t words[3];
  std::memcpy(words, node.edge_mark, sizeof(words));
  std::uint64_t last = 0;
  std::memcpy(&last, node.edge_mark + 24, LETTER_COUNT - 24);
  return marks_at_least(words[0], min_mark) | (marks_at_least(words[1], min_mark) << 8) |
         (marks_at_least(words[2], min_mark) << 16) | (marks_at_least(last, min_mark) << 24);
#else
  std::uint32_t bits = 0;
  for (int x = 0; x < LETTER_COUNT; ++x) {
    bits |= static_cast<std::uint32_t>(node.edge_mark[x] >= min_mark) << x;
  }
  return bits;
#endif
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
      const NodeIndex child = node.child[lowest_bit(bits)];
      if (next.size() < PUSH_AHEAD) prefetch_node(nodes[child]);
      next.push_back(child);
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
    if (node.edge_mark[x] >= min_mark) {
      const NodeIndex child = node.child[x];
      if (next.size() < PUSH_AHEAD) prefetch_node(nodes[child]);
      next.push_back(child);
    }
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
        const NodeIndex child = node.child[lowest_bit(bits)];
        if (next->size() < PUSH_AHEAD) prefetch_node(nodes[child]);
        next->push_back(child);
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
  // The words are copied once, into a buffer sized for all of them.
  ResultList result;
  result.append_words(index.words, found.data(), found.size());
  return result;
}

}  // namespace lexfind
