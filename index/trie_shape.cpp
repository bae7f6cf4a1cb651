// Entering the keys. Walking every key from the root is what defines the trie, but it costs the
// sum of the keys' lengths: a word of n letters has n keys of n/2 letters on average. Two
// shortcuts make the same trie, every node, edge, mark and key end, in far fewer steps (the order
// in which the nodes are made does not matter: build_trie lays them out by their paths):
//   - a key that shares its first bytes with the key at the same start position of the previous
//     word resumes that walk where the shared bytes end (sorted word lists share long prefixes);
//   - a word of more than 64 bytes starts each key where the previous key left the nodes already
//     there, through suffix links, so that its time follows the nodes it makes rather than its
//     length squared.
#include "index/trie_shape.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>

#include "index/prefetch.h"
#include "index/suffix_trie.h"  // the marks the shape carries are the trie's

namespace lexfind {

namespace {

// A word of more bytes than this is entered through suffix links (ShapeBuilder::enter_long_word);
// the keys of a shorter one are resumed from the previous word's walks, a row of this many bytes
// for each start position.
constexpr std::size_t LONG_WORD = 64;

constexpr ShapeIndex NO_LINK = std::numeric_limits<ShapeIndex>::max();

// Node numbers are 32-bit, NO_LINK being the largest: at most this many nodes.
constexpr std::uint64_t MOST_NODES = NO_LINK;

// A node with one child needs no block; blocks of child slots come in five sizes, 2 << c slots
// for class c, 2 to 32. A node's block is the smallest that holds its children, and moves to the
// next size when it is full. Freed blocks are kept for reuse.
constexpr int BLOCK_CLASSES = 5;

int block_class(std::uint32_t full) {  // the class of a full block of `full` slots
  int size_class = 0;
  while ((std::uint32_t{2} << size_class) < full) ++size_class;
  return size_class;
}

std::size_t shared_prefix(std::string_view a, std::string_view b) {
  const std::size_t end = std::min(a.size(), b.size());
  std::size_t k = 0;
  while (k < end && a[k] == b[k]) ++k;
  return k;
}

class ShapeBuilder {
 public:
  ShapeBuilder(const WordText& words, LoadAllowance& allowance)
      : words_(words), allowance_(allowance) {}

  TrieShape build();

 private:
  void reserve_first_estimate();
  bool has_edge(ShapeIndex node, int x) const { return shape_.nodes[node].edges >> x & 1u; }
  // Follows the edge for letter x, raising it to `mark`; a mark is never lowered.
  ShapeIndex follow(ShapeIndex node, int x, EdgeMark mark) {
    if (mark == MARK_WORD) shape_.nodes[node].word_edges |= std::uint32_t{1} << x;
    return shape_.child(node, x);
  }
  ShapeIndex add_child(ShapeIndex parent, int x, EdgeMark mark);
  std::uint32_t take_block(int size_class);
  void enter_long_word(std::string_view text);
  ShapeIndex suffix_link(ShapeIndex node, const char* letters, std::size_t depth);
  void set_suffix_link(ShapeIndex node, ShapeIndex target);

  const WordText& words_;
  LoadAllowance& allowance_;
  TrieShape shape_;
  std::vector<std::uint32_t> free_blocks_[BLOCK_CLASSES];

  // Long words only: the node for a letter sequence xA names the node for A, where known.
  std::vector<ShapeIndex> suffix_link_;
  std::vector<char> letters_;                     // the letters of the long word being entered
  std::vector<ShapeIndex> made_by_previous_key_;  // nodes the previous key made, by depth
  std::vector<ShapeIndex> made_by_key_;           // ... and the current key
};

// Room for the nodes and child slots of a list like Debian's, which make about 5/8 of a node and
// 5/16 of a slot for every letter (so that such a list grows neither array: a block grown by
// doubling is memory touched for the first time twice over), and room for every key. Where an
// estimate is more than the load may take, the array starts empty: a list of many letters may
// make few nodes. They are only estimates: add_child and take_block double the arrays whenever
// they are full.
void ShapeBuilder::reserve_first_estimate() {
  const char* const bytes = words_.bytes.get();
  const std::uint64_t letters = static_cast<std::uint64_t>(
      std::count_if(bytes, bytes + (words_.starts.empty() ? 0 : words_.starts.back()),
                    [](char c) { return is_letter(static_cast<unsigned char>(c)); }));
  try {
    reserve_charged(shape_.nodes, std::min(letters / 8 * 5 + 1024, MOST_NODES), allowance_);
    reserve_charged(shape_.child_slots, std::min(letters / 16 * 5 + 1024, MOST_NODES), allowance_);
  } catch (const std::bad_alloc&) {
    // left to the growth
  }
  reserve_filled(shape_.key_nodes, letters, allowance_);  // a key starts at each letter
}

std::uint32_t ShapeBuilder::take_block(int size_class) {
  std::vector<std::uint32_t>& free = free_blocks_[size_class];
  if (!free.empty()) {
    const std::uint32_t block = free.back();
    free.pop_back();
    return block;
  }
  std::vector<ShapeIndex>& slots = shape_.child_slots;
  const std::uint64_t size = slots.size();
  const std::uint64_t grown = size + (std::uint64_t{2} << size_class);
  if (grown > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  if (grown > slots.capacity()) {
    reserve_charged(slots, std::max<std::uint64_t>(grown, 2 * size + 1024), allowance_);
  }
  slots.resize(static_cast<std::size_t>(grown));
  return static_cast<std::uint32_t>(size);
}

// Appends a fresh node as the child of `parent` for letter x, along an edge marked `mark`. A first
// child stands in the node itself; a second moves both into a block of two; a block that is full
// moves to one twice its size. The children after x move up one slot to keep letter order.
ShapeIndex ShapeBuilder::add_child(ShapeIndex parent, int x, EdgeMark mark) {
  if (shape_.nodes.size() >= MOST_NODES) throw std::bad_alloc();
  const ShapeIndex fresh = static_cast<ShapeIndex>(shape_.nodes.size());
  const ShapeNode node = shape_.nodes[parent];
  const std::uint32_t count = static_cast<std::uint32_t>(count_bits(node.edges));
  const std::uint32_t at = static_cast<std::uint32_t>(count_bits(node.edges & letters_below(x)));
  std::uint32_t block = fresh;
  if (count == 1) {
    block = take_block(0);
    shape_.child_slots[block + 1 - at] = node.block;
    shape_.child_slots[block + at] = fresh;
  } else if (count > 1) {
    block = node.block;
    if ((count & (count - 1)) == 0) {  // a full block of 2, 4, 8 or 16
      const int old_class = block_class(count);
      block = take_block(old_class + 1);
      ShapeIndex* slots = shape_.child_slots.data();
      for (std::uint32_t c = 0; c < count; ++c) slots[block + c] = slots[node.block + c];
      push_charged(free_blocks_[old_class], node.block, allowance_);
    }
    ShapeIndex* slots = shape_.child_slots.data() + block;
    for (std::uint32_t c = count; c > at; --c) slots[c] = slots[c - 1];
    slots[at] = fresh;
  }
  ShapeNode& updated = shape_.nodes[parent];
  updated.block = block;
  updated.edges |= std::uint32_t{1} << x;
  if (mark == MARK_WORD) updated.word_edges |= std::uint32_t{1} << x;
  push_charged(shape_.nodes, ShapeNode{0, 0, 0}, allowance_);
  return fresh;
}

void ShapeBuilder::set_suffix_link(ShapeIndex node, ShapeIndex target) {
  if (node >= suffix_link_.size()) {
    const std::uint64_t size =
        std::max<std::uint64_t>(node + std::uint64_t{1}, 2 * suffix_link_.size());
    reserve_charged(suffix_link_, size, allowance_);
    suffix_link_.resize(static_cast<std::size_t>(size), NO_LINK);
  }
  suffix_link_[node] = target;
}

// The node for `letters`[1, depth), given `node`, the node for `letters`[0, depth). Where no link
// is known (the node was made by a short word), walked from the root: at most LONG_WORD steps.
ShapeIndex ShapeBuilder::suffix_link(ShapeIndex node, const char* letters, std::size_t depth) {
  if (node < suffix_link_.size() && suffix_link_[node] != NO_LINK) return suffix_link_[node];
  ShapeIndex target = 0;
  for (std::size_t k = 1; k < depth; ++k) target = shape_.child(target, letter_index(letters[k]));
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
// suffix link. Every key still makes exactly the nodes, and ends at the same node, as a walk from
// the root; suffix keys raise no mark, and the whole-word key is walked in full.
void ShapeBuilder::enter_long_word(std::string_view text) {
  letters_.clear();
  for (char c : text) {
    if (is_letter(static_cast<unsigned char>(c))) push_charged(letters_, c, allowance_);
  }
  const std::size_t count = letters_.size();
  if (count == 0) return;
  const char* const letters = letters_.data();

  // The first key, walked from the root: the whole-word key when the word starts with a letter.
  const EdgeMark first_mark =
      is_letter(static_cast<unsigned char>(text[0])) ? MARK_WORD : MARK_SUFFIX;
  ShapeIndex current = 0;
  std::size_t found = 0;      // letters of the key that the trie held before the key went in
  ShapeIndex last_found = 0;  // the node for those letters
  made_by_key_.clear();
  for (std::size_t depth = 0; depth < count; ++depth) {
    const int x = letter_index(letters[depth]);
    if (has_edge(current, x)) {  // never after a node was made: it has no edges
      current = follow(current, x, first_mark);
      found = depth + 1;
      last_found = current;
    } else {
      current = add_child(current, x, first_mark);
      push_charged(made_by_key_, current, allowance_);
    }
  }
  shape_.key_nodes.push_back(current);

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
      if (at >= previous_found)
        set_suffix_link(made_by_previous_key_[at - previous_found], current);
    };
    link_previous(depth);
    while (depth < length) {
      const int x = letter_index(key[depth]);
      if (!has_edge(current, x)) break;
      current = shape_.child(current, x);
      link_previous(++depth);
    }
    found = depth;
    last_found = current;
    while (depth < length) {
      current = add_child(current, letter_index(key[depth]), MARK_SUFFIX);
      push_charged(made_by_key_, current, allowance_);
      link_previous(++depth);
    }
    shape_.key_nodes.push_back(current);
  }
}

TrieShape ShapeBuilder::build() {
  reserve_first_estimate();
  push_charged(shape_.nodes, ShapeNode{0, 0, 0}, allowance_);

  // path[j * LONG_WORD + k]: the node that the walk of the previous word's key from start j
  // stood at after byte k. While the next word shares bytes 0..L-1 with it, the key from j < L
  // shares bytes j..L-1 with that key, walked with the same mark, so those steps would only
  // find the same nodes again: they make no node and raise no mark. Resuming at byte L leaves
  // every node and every mark as the walk from the root makes them.
  std::vector<ShapeIndex> path(LONG_WORD * LONG_WORD);
  std::string_view previous;
  bool has_previous = false;
  for (WordId i = 0; i < words_.size(); ++i) {
    const std::string_view text = words_.view(i);
    const std::size_t size = text.size();
    if (size > LONG_WORD) {
      enter_long_word(text);
      has_previous = false;  // its walks leave no rows to resume from
      continue;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t resume = has_previous ? shared_prefix(previous, text) : 0;
    // The keys walk side by side, one byte at a time: each reads the same byte, and their steps,
    // each in another part of the trie, overlap in memory instead of waiting one after another.
    std::size_t key_starts[LONG_WORD];  // the start positions that hold a letter, in order
    ShapeIndex current[LONG_WORD];      // where the walk of each key stands
    std::size_t key_count = 0;
    for (std::size_t start = 0; start < size; ++start) {
      if (is_letter(bytes[start])) key_starts[key_count++] = start;  // other starts: no key
    }
    std::size_t walking = 0;
    for (; walking < key_count && key_starts[walking] < resume; ++walking) {
      current[walking] = path[key_starts[walking] * LONG_WORD + resume - 1];
      prefetch(&shape_.nodes[current[walking]]);
    }
    for (std::size_t k = resume; k < size; ++k) {
      if (walking < key_count && key_starts[walking] == k) current[walking++] = 0;
      const unsigned char byte = bytes[k];
      if (is_letter(byte)) {
        const int x = letter_index(byte);
        for (std::size_t w = 0; w < walking; ++w) {
          const EdgeMark mark = key_starts[w] == 0 ? MARK_WORD : MARK_SUFFIX;
          const ShapeIndex node = current[w];
          current[w] = has_edge(node, x) ? follow(node, x, mark) : add_child(node, x, mark);
          prefetch(&shape_.nodes[current[w]]);  // read in the next round
        }
      }
      for (std::size_t w = 0; w < walking; ++w) path[key_starts[w] * LONG_WORD + k] = current[w];
    }
    for (std::size_t w = 0; w < key_count; ++w) shape_.key_nodes.push_back(current[w]);
    previous = text;
    has_previous = true;
  }
  release_charged(suffix_link_, allowance_);
  release_charged(letters_, allowance_);
  release_charged(made_by_key_, allowance_);
  release_charged(made_by_previous_key_, allowance_);
  for (std::vector<std::uint32_t>& free : free_blocks_) release_charged(free, allowance_);
  return std::move(shape_);
}

}  // namespace

TrieShape build_shape(const WordText& words, LoadAllowance& allowance) {
  return ShapeBuilder(words, allowance).build();
}

}  // namespace lexfind
