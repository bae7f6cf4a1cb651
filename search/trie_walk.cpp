// walk_listing and count_walk: the frontier walk of the level-order suffix trie
// (index/suffix_trie.h), which answers every pattern.
//
// The frontier is a list of runs of consecutive nodes of one depth: "%" and each depth below a
// trailing "*" turn a run into the run of its children, and collecting a depth copies one slice
// of an entry array per run. A letter picks single children out of the runs. Where whole words
// are needed, a run may hold nodes reached by suffix edges; they hold no whole-word entries and
// lead only to suffix edges, so they add nothing. A word has one key of each length at most, so
// a depth lists it once at most, and a repeat can only stand where one depth's list meets the
// next non-empty one.
//
// Tested by tests/pattern_search_test.cpp (against the reference model and the position match),
// tests/dictionary_diff_test.cpp (Debian's lists, through the four exports) and the fuzz target
// tests/fuzz/fuzz_search.cpp.
#include "search/pattern_search.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "index/prefetch.h"

namespace lexfind {

namespace {

// Nodes begin .. end - 1 of one depth.
struct Run {
  NodeIndex begin;
  NodeIndex end;
};

// The runs of one depth. A known letter picks one child of each node, and "%" keeps a run a run:
// most walks hold a run or a few at each depth, which stay in the object, on the stack, so that a
// search asks the allocator for nothing (its bookkeeping is cold memory to a host that searches
// now and then); a frontier of more runs moves to the heap.
class Frontier {
 public:
  Frontier() = default;
  Frontier(const Frontier&) = delete;
  Frontier& operator=(const Frontier&) = delete;

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  const Run* begin() const { return data(); }
  const Run* end() const { return data() + size_; }
  Run& back() { return (on_heap_ ? heap_.data() : held_)[size_ - 1]; }

  void clear() {
    size_ = 0;
    heap_.clear();
  }
  void push_back(Run run) {
    if (!on_heap_) {
      if (size_ < HELD) {
        held_[size_++] = run;
        return;
      }
      heap_.assign(held_, held_ + size_);
      on_heap_ = true;
    }
    heap_.push_back(run);
    ++size_;
  }

 private:
  static constexpr std::size_t HELD = 8;
  const Run* data() const { return on_heap_ ? heap_.data() : held_; }

  Run held_[HELD];
  std::vector<Run> heap_;  // all the runs, once they outgrew held_
  bool on_heap_ = false;
  std::size_t size_ = 0;
};

// A step that picks out more nodes than this asks for no more of them ahead: they would push the
// first ones out of the cache before they are read.
constexpr std::size_t PREFETCH_RUNS = 1024;

// Appends a run, joining it to the last one where they meet; an empty run adds nothing.
void push_run(Frontier& frontier, NodeIndex begin, NodeIndex end) {
  if (begin == end) return;
  if (!frontier.empty() && frontier.back().end == begin) {
    frontier.back().end = end;
  } else {
    frontier.push_back(Run{begin, end});
  }
}

// Every child of every node of `frontier`: a run's children are one run.
void step_any_letter(const SuffixTrie& trie, const Frontier& frontier, Frontier& next) {
  next.clear();
  for (const Run& run : frontier) {
    push_run(next, trie.nodes[run.begin].first_child, trie.nodes[run.end].first_child);
  }
}

// The child for letter x of every node of `frontier` whose edge for x is marked at least
// `min_mark`.
void step_letter(const SuffixTrie& trie, const Frontier& frontier, int x, EdgeMark min_mark,
                 Frontier& next) {
  next.clear();
  const std::uint32_t bit = std::uint32_t{1} << x;
  const std::uint32_t below = letters_below(x);
  for (const Run& run : frontier) {
    for (NodeIndex n = run.begin; n < run.end; ++n) {
      const TrieNode& node = trie.nodes[n];
      const std::uint32_t followed = min_mark == MARK_WORD ? node.word_edges : node.edges;
      if (!(followed & bit)) continue;
      const NodeIndex child =
          node.first_child + static_cast<NodeIndex>(count_bits(node.edges & below));
      // Asked for now, read by the next step or by the collection; nodes picked out one by one
      // lie far apart.
      if (next.size() < PREFETCH_RUNS) prefetch(&trie.nodes[child]);
      push_run(next, child, child + 1);
    }
  }
}

// The entries below `start`, depth by depth (only its own depth without a trailing star),
// handed to `take` as slices of an entry array: whole-word entries only when `min_mark` is
// MARK_WORD. A word is in one depth's entries once at most, so only the first word of a depth can
// repeat the last one taken, and is then left out. The depths below take turns in `frontier` and
// `next`, the caller's, so that a search that collects twice keeps one pair on its stack.
template <class Take>
void collect(const WordIndex& index, const Frontier& start, EdgeMark min_mark, bool trailing_star,
             Frontier& frontier, Frontier& next, Take take) {
  const SuffixTrie& trie = index.trie;
  const bool whole_words = min_mark == MARK_WORD;
  const WordId* const pool = whole_words ? index.words->row_words.data() : trie.entries.data();
  bool any = false;
  WordId last = 0;
  const Frontier* depth = &start;  // the depth being collected
  Frontier* below = &frontier;     // the one it steps into
  Frontier* spare = &next;
  while (!depth->empty()) {
    bool first_of_depth = true;
    for (const Run& run : *depth) {
      const TrieNode& first = trie.nodes[run.begin];
      const TrieNode& end_node = trie.nodes[run.end];
      const WordId* begin = pool + (whole_words ? first.first_word_entry : first.first_entry);
      const WordId* const end =
          pool + (whole_words ? end_node.first_word_entry : end_node.first_entry);
      if (begin == end) continue;
      if (first_of_depth && any && *begin == last) ++begin;
      first_of_depth = false;
      any = true;
      last = end[-1];
      if (begin != end) take(begin, end);
    }
    if (!trailing_star) break;
    step_any_letter(trie, *depth, *below);
    depth = below;
    std::swap(below, spare);
  }
}

// Steps a frontier from the root through the core, the depths taking turns in `one` and `two`,
// and gives the mark the collection follows: the frontier the core ends in, or null when the
// frontier ran empty.
const Frontier* walk_core(const SuffixTrie& trie, const ParsedPattern& pattern, Frontier& one,
                          Frontier& two, EdgeMark& min_mark) {
  min_mark = pattern.leading_star ? MARK_SUFFIX : MARK_WORD;
  Frontier* frontier = &one;
  Frontier* next = &two;
  frontier->clear();
  frontier->push_back(Run{0, 1});
  for (const char c : pattern.core) {
    if (c == '%') {
      step_any_letter(trie, *frontier, *next);
    } else {
      step_letter(trie, *frontier, letter_index(static_cast<unsigned char>(c)), min_mark, *next);
    }
    std::swap(frontier, next);
    if (frontier->empty()) return nullptr;
  }
  // "*...*" around nothing that moved the frontier off the root lists every word once, as "*"
  // does, rather than every suffix of every word.
  if (pattern.leading_star && pattern.trailing_star && pattern.core.empty()) min_mark = MARK_WORD;
  return frontier;
}

}  // namespace

Listing walk_listing(const WordIndex& index, const ParsedPattern& pattern, ListedItems storage) {
  Listing listing{ListingKind::ROWS, std::move(storage)};
  ListedItems& collected = listing.items;
  collected.clear();
  const SuffixTrie& trie = index.trie;
  if (trie.empty()) return listing;  // nothing loaded yet
  // Three frontiers: the walk's two, then the one it ends in and two for the depths below.
  Frontier one;
  Frontier two;
  Frontier three;
  EdgeMark min_mark = MARK_WORD;
  const Frontier* const walked = walk_core(trie, pattern, one, two, min_mark);
  if (walked == nullptr) return listing;
  const Frontier& frontier = *walked;
  Frontier& below = walked == &one ? two : one;
  // Counted first, so that the list is allocated once, at its size: fresh memory is dear. Slices
  // that each begin where the last ended are one run.
  std::size_t count = 0;
  const WordId* run_begin = nullptr;
  const WordId* run_end = nullptr;
  bool one_run = true;
  collect(index, frontier, min_mark, pattern.trailing_star, below, three,
          [&](const WordId* begin, const WordId* end) {
            if (run_end == nullptr) {
              run_begin = begin;
            } else if (begin != run_end) {
              one_run = false;
            }
            run_end = end;
            count += static_cast<std::size_t>(end - begin);
          });
  const bool rows = min_mark == MARK_WORD && !begins_alike_at_every_length(pattern);
  if (rows && one_run && count != 0) {
    listing.kind = ListingKind::ROW_RUN;
    listing.first_row = static_cast<std::uint32_t>(run_begin - index.words->row_words.data());
    listing.run_rows = static_cast<std::uint32_t>(count);
    return listing;
  }
  collected.reserve(count);
  if (rows) {
    // Slices of the whole-word entries: their rows, which count up through each slice.
    const WordId* const rows = index.words->row_words.data();
    collect(index, frontier, min_mark, pattern.trailing_star, below, three,
            [&collected, rows](const WordId* begin, const WordId* end) {
              const std::size_t at = collected.size();
              collected.resize(at + static_cast<std::size_t>(end - begin));
              std::uint32_t* const out = collected.data() + at;
              const std::uint32_t first = static_cast<std::uint32_t>(begin - rows);
              for (std::uint32_t k = 0; k != static_cast<std::uint32_t>(end - begin); ++k)
                out[k] = first + k;
            });
  } else {
    listing.kind = ListingKind::WORD_POSITIONS;  // the words of the entry slices, whole-word or all
    collect(index, frontier, min_mark, pattern.trailing_star, below, three,
            [&collected](const WordId* begin, const WordId* end) {
              collected.insert(collected.end(), begin, end);
            });
  }
  return listing;
}

std::size_t count_walk(const WordIndex& index, const ParsedPattern& pattern) {
  const SuffixTrie& trie = index.trie;
  if (trie.empty()) return 0;
  Frontier one;
  Frontier two;
  Frontier three;
  EdgeMark min_mark = MARK_WORD;
  const Frontier* const walked = walk_core(trie, pattern, one, two, min_mark);
  if (walked == nullptr) return 0;
  std::size_t count = 0;
  collect(index, *walked, min_mark, pattern.trailing_star, walked == &one ? two : one, three,
          [&count](const WordId* begin, const WordId* end) {
            count += static_cast<std::size_t>(end - begin);
          });
  return count;
}

}  // namespace lexfind
