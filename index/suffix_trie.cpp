#include "index/suffix_trie.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "index/huge_pages.h"
#include "index/memory_budget.h"
#include "index/word_index.h"

namespace lexfind {

TrieNode reset_node() { return TrieNode{}; }

std::size_t trie_node_limit() {
  const std::size_t by_index = std::numeric_limits<NodeIndex>::max();  // node 0 .. 2^32 - 2
  // While the node array moves into a larger one, the old and the new array are both held.
  // Counting four nodes' size per node keeps the two within half the budget and leaves the rest
  // to the entries, the words and the build's working arrays, so the limit refuses a load before
  // the allocator runs dry.
  return std::min(by_index, memory_budget_bytes() / (4 * sizeof(TrieNode)));
}

namespace {

// Rows of the resume table: a key that starts at a byte position below this, or shares more
// bytes with the previous word than this, is resumed only over this many bytes.
constexpr std::size_t RESUME_SPAN = 64;

// A word of more bytes than this is entered through suffix links (TrieBuilder::enter_long_word).
constexpr std::size_t LONG_WORD = RESUME_SPAN;

constexpr NodeIndex NO_LINK = std::numeric_limits<NodeIndex>::max();

std::size_t shared_prefix(const std::string& a, const std::string& b, std::size_t most) {
  const std::size_t end = std::min(most, std::min(a.size(), b.size()));
  std::size_t k = 0;
  while (k < end && a[k] == b[k]) ++k;
  return k;
}

// The walk of every key, with a count of its steps so far, and room for the node array planned
// from that count: the steps still to come bound the nodes still to come.
class TrieBuilder {
 public:
  TrieBuilder(const std::vector<std::string>& words, std::vector<TrieNode>& nodes)
      : words_(words), nodes_(nodes), node_limit_(trie_node_limit()) {}

  // Builds the nodes, without their entries, and returns the node that each key ends at, in key
  // order (words in order, start positions from the left).
  std::vector<NodeIndex> build();

 private:
  void measure();
  void make_room();
  NodeIndex add_child(NodeIndex parent, int x, EdgeMark mark);
  void enter_long_word(const std::string& text, std::vector<NodeIndex>& key_nodes);
  NodeIndex suffix_link(NodeIndex node, const char* letters, std::size_t depth);
  void set_suffix_link(NodeIndex node, NodeIndex target);
  void reserve_nodes(std::uint64_t count);
  void reserve_nodes(std::uint64_t count, std::uint64_t fallback);

  const std::vector<std::string>& words_;
  std::vector<TrieNode>& nodes_;
  const std::size_t node_limit_;
  std::uint64_t steps_total_ = 0;  // letters walked over the whole build
  std::uint64_t steps_done_ = 0;   // ... up to the key before the current one
  std::uint64_t key_total_ = 0;    // keys: letters at a start position

  // Long words only: the node for a letter sequence xA names the node for A, where known.
  std::vector<NodeIndex> suffix_link_;
  std::string letters_;                        // the letters of the long word being entered
  std::vector<NodeIndex> made_by_previous_key_;  // nodes the previous key made, by depth
  std::vector<NodeIndex> made_by_key_;           // ... and the current key
};

// One pass over the words, without touching the trie: how many keys there are and how many
// letters the walks will step over. Each step makes at most one node.
void TrieBuilder::measure() {
  const std::string* previous = nullptr;
  for (const std::string& text : words_) {
    const bool long_word = text.size() > LONG_WORD;  // entered without resuming
    const std::size_t resume =
        previous && !long_word ? shared_prefix(*previous, text, RESUME_SPAN) : 0;
    // Walking from the end: letters from position k on.
    std::uint64_t letters_after = 0;
    std::uint64_t letters_after_resume = 0;
    for (std::size_t k = text.size(); k-- > 0;) {
      const bool letter = is_letter(static_cast<unsigned char>(text[k]));
      if (letter) ++letters_after;
      if (k == resume) letters_after_resume = letters_after;
      if (!letter) continue;
      ++key_total_;
      steps_total_ += k < resume ? letters_after_resume : letters_after;
    }
    previous = long_word ? nullptr : &text;
  }
}

void TrieBuilder::reserve_nodes(std::uint64_t count, std::uint64_t fallback) {
  try {
    reserve_nodes(count);
  } catch (const std::bad_alloc&) {
    // The forecast was too much for this address space: try the smaller step.
    reserve_nodes(fallback);
  }
}

// Moves the nodes into a larger array that has been asked for huge pages before the nodes are
// copied into it (vector::reserve would copy first, into small pages).
void TrieBuilder::reserve_nodes(std::uint64_t count) {
  count = std::min<std::uint64_t>(count, node_limit_);
  if (count <= nodes_.capacity()) return;
  std::vector<TrieNode> larger;
  larger.reserve(static_cast<std::size_t>(count));
  advise_huge_pages(larger.data(), larger.capacity() * sizeof(TrieNode));
  larger.insert(larger.end(), nodes_.begin(), nodes_.end());
  nodes_.swap(larger);
}

// Called when the node array is full. Refuses a trie that would outgrow the node limit before
// asking for the memory. Otherwise grows to what the nodes so far, spread over the steps so far,
// foretell for the whole build (with a margin, and at least twice the size), never beyond what
// the remaining steps could make; if the address space has no room for that, to twice the size.
// Room reserved and never written costs address space, not memory.
void TrieBuilder::make_room() {
  const std::size_t size = nodes_.size();
  if (size >= node_limit_) throw std::bad_alloc();
  const std::uint64_t bound = size + (steps_total_ - steps_done_);
  const std::uint64_t doubled = 2 * static_cast<std::uint64_t>(size) + 1024;
  std::uint64_t target = doubled;
  if (steps_done_ > 0) {
    const double foretold = static_cast<double>(size) *
                            (static_cast<double>(steps_total_) / static_cast<double>(steps_done_));
    target = std::max<std::uint64_t>(target, static_cast<std::uint64_t>(foretold * 1.15));
  }
  target = std::min(target, bound + 1);
  reserve_nodes(target, std::min(doubled, bound + 1));
}

// Appends a fresh node as the child of `parent` for letter x, along an edge marked `mark`.
NodeIndex TrieBuilder::add_child(NodeIndex parent, int x, EdgeMark mark) {
  if (nodes_.size() == nodes_.capacity()) make_room();
  const NodeIndex fresh = static_cast<NodeIndex>(nodes_.size());
  // Refer to the parent by index, not by reference: make_room may move `nodes_`.
  nodes_[parent].edge_mark[x] = mark;
  nodes_[parent].child[x] = fresh;
  nodes_.emplace_back();
  return fresh;
}

void TrieBuilder::set_suffix_link(NodeIndex node, NodeIndex target) {
  if (node >= suffix_link_.size()) {
    suffix_link_.resize(std::max<std::size_t>(node + 1, 2 * suffix_link_.size()), NO_LINK);
  }
  suffix_link_[node] = target;
}

// The node for `letters`[1, depth), given `node`, the node for `letters`[0, depth). Where no link
// is known (the node was made by a short word), walked from the root: at most LONG_WORD steps.
NodeIndex TrieBuilder::suffix_link(NodeIndex node, const char* letters, std::size_t depth) {
  if (node < suffix_link_.size() && suffix_link_[node] != NO_LINK) return suffix_link_[node];
  NodeIndex target = 0;
  for (std::size_t k = 1; k < depth; ++k) target = nodes_[target].child[letter_index(letters[k])];
  set_suffix_link(node, target);
  return target;
}

// Enters the keys of a long word: walking each key from the root takes about n^2/2 steps for n
// letters, which a line of a hundred thousand letters makes hours. The keys of a word are the
// suffixes of its letters, each one letter shorter than the one before, and each walk only
// makes nodes once it has left the nodes that are there already. That point moves at most one
// letter back from one key to the next: if the previous key found its first D letters in the
// trie, those D letters were there as a prefix of some key, and so, less their first letter, as
// a prefix of the key that follows it, which is in the trie by now. So each key starts at the
// suffix link of the previous key's last node found, D - 1 letters deep, walks on over nodes that
// are there, and makes the rest; meanwhile it gives each node that the previous key made its
// suffix link. Every key still makes exactly the nodes, in the same order, and ends at the same
// node as a walk from the root; suffix keys raise no mark, and the whole-word key is walked in
// full.
void TrieBuilder::enter_long_word(const std::string& text,
                                  std::vector<NodeIndex>& key_nodes) {
  letters_.clear();
  for (char c : text) {
    if (is_letter(static_cast<unsigned char>(c))) letters_.push_back(c);
  }
  const std::size_t count = letters_.size();
  if (count == 0) return;
  const char* const letters = letters_.data();

  // The first key, walked from the root: the whole-word key when the word starts with a letter.
  const EdgeMark first_mark = is_letter(static_cast<unsigned char>(text[0])) ? MARK_WORD : MARK_SUFFIX;
  NodeIndex current = 0;
  std::size_t found = 0;       // letters of the key that the trie held before the key went in
  NodeIndex last_found = 0;    // the node for those letters
  made_by_key_.clear();
  for (std::size_t depth = 0; depth < count; ++depth) {
    const int x = letter_index(letters[depth]);
    TrieNode& node = nodes_[current];
    if (node.edge_mark[x] != MARK_NONE) {  // never after a node was made: it has no edges
      if (node.edge_mark[x] < first_mark) node.edge_mark[x] = first_mark;
      current = node.child[x];
      found = depth + 1;
      last_found = current;
    } else {
      current = add_child(current, x, first_mark);
      made_by_key_.push_back(current);
    }
  }
  key_nodes.push_back(current);
  steps_done_ += count;

  for (std::size_t start = 1; start < count; ++start) {
    const char* const key = letters + start;
    const std::size_t length = count - start;
    made_by_previous_key_.swap(made_by_key_);
    made_by_key_.clear();
    const std::size_t previous_found = found;
    // The node for key[0, depth); the previous key's node one letter deeper, if that key made it,
    // links to it.
    std::size_t depth = 0;
    current = 0;
    if (previous_found > 0) {
      current = suffix_link(last_found, key - 1, previous_found);
      depth = previous_found - 1;
    }
    auto link_previous = [&](std::size_t at) {
      if (at >= previous_found) set_suffix_link(made_by_previous_key_[at - previous_found], current);
    };
    link_previous(depth);
    while (depth < length) {
      const int x = letter_index(key[depth]);
      if (nodes_[current].edge_mark[x] == MARK_NONE) break;
      current = nodes_[current].child[x];
      link_previous(++depth);
    }
    found = depth;
    last_found = current;
    while (depth < length) {
      current = add_child(current, letter_index(key[depth]), MARK_SUFFIX);
      made_by_key_.push_back(current);
      link_previous(++depth);
    }
    key_nodes.push_back(current);
    steps_done_ += length;
  }
}

std::vector<NodeIndex> TrieBuilder::build() {
  measure();
  // A first guess from the steps: real word lists make about one node for every four to ten
  // steps. A wrong guess only costs one growth.
  const std::uint64_t guess = std::min<std::uint64_t>(steps_total_ + 1, steps_total_ / 3 + 1024);
  reserve_nodes(guess, std::min<std::uint64_t>(guess, 1u << 16));
  std::vector<NodeIndex> key_nodes;
  key_nodes.reserve(static_cast<std::size_t>(key_total_));
  advise_huge_pages(key_nodes.data(), key_nodes.capacity() * sizeof(NodeIndex));

  nodes_.push_back(reset_node());
  // path[j * RESUME_SPAN + k]: the node that the walk of the previous word's key from start j
  // stood at after byte k. While the next word shares bytes 0..L-1 with it, the key from j < L
  // shares bytes j..L-1 with that key, walked with the same mark, so those steps would only
  // find the same nodes again: they make no node and raise no mark. Resuming at byte L leaves
  // every node, its number and every mark as the walk from the root makes them.
  std::vector<NodeIndex> path(RESUME_SPAN * RESUME_SPAN);
  const std::string* previous = nullptr;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const std::string& text = words_[i];
    const std::size_t size = text.size();
    if (size > LONG_WORD) {
      enter_long_word(text, key_nodes);
      previous = nullptr;  // its walks leave no rows to resume from
      continue;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t resume = previous ? shared_prefix(*previous, text, RESUME_SPAN) : 0;
    for (std::size_t start = 0; start < size; ++start) {
      if (!is_letter(bytes[start])) continue;  // a start at a byte that is not a letter: no key
      const EdgeMark mark = start == 0 ? MARK_WORD : MARK_SUFFIX;
      NodeIndex current = 0;
      std::size_t k = start;
      if (start < resume) {
        current = path[start * RESUME_SPAN + resume - 1];
        k = resume;
      }
      NodeIndex* row = start < RESUME_SPAN ? &path[start * RESUME_SPAN] : nullptr;
      for (; k < size; ++k) {
        const unsigned char byte = bytes[k];
        if (is_letter(byte)) {
          ++steps_done_;
          const int x = letter_index(byte);
          TrieNode* node = &nodes_[current];
          if (node->edge_mark[x] == MARK_NONE) {
            current = add_child(current, x, mark);
          } else {
            // A whole-word key raises a suffix edge; a mark is never lowered.
            if (node->edge_mark[x] < mark) node->edge_mark[x] = mark;
            current = node->child[x];
          }
        }
        if (row != nullptr && k < RESUME_SPAN) row[k] = current;
      }
      key_nodes.push_back(current);
    }
    previous = &text;
  }
  return key_nodes;
}

}  // namespace

void build_trie(WordIndex& index) {
  std::vector<TrieNode> nodes;
  std::vector<NodeIndex> key_nodes = TrieBuilder(index.words, nodes).build();

  // The entries, node after node: each node's run starts where the previous node's ends, and
  // the keys, taken again in build order, fill each run in ascending word order. The counting
  // and filling work on a small array of their own rather than on the nodes, which are spread
  // over far more memory.
  std::vector<std::uint32_t> next_free;
  next_free.reserve(nodes.size());
  advise_huge_pages(next_free.data(), next_free.capacity() * sizeof(std::uint32_t));
  next_free.resize(nodes.size());
  for (NodeIndex n : key_nodes) ++next_free[n];
  std::uint32_t running = 0;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const std::uint32_t count = next_free[n];
    nodes[n].entries = EntryRange{running, count};
    next_free[n] = running;
    running += count;
  }
  std::vector<WordRef> pool;
  pool.reserve(running);
  advise_huge_pages(pool.data(), pool.capacity() * sizeof(WordRef));
  pool.resize(running);
  std::size_t key = 0;
  for (std::size_t i = 0; i < index.words.size(); ++i) {
    const std::string& text = index.words[i];
    for (std::size_t start = 0; start < text.size(); ++start) {
      if (!is_letter(static_cast<unsigned char>(text[start]))) continue;
      pool[next_free[key_nodes[key++]]++] =
          WordRef{start == 0 ? MARK_WORD : MARK_SUFFIX, static_cast<WordId>(i)};
    }
  }
  index.nodes.swap(nodes);
  index.entry_pool.swap(pool);
}

}  // namespace lexfind
