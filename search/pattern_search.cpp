// search/pattern_search.cpp: the pattern parsed, the engine chosen for it (choose_engine), and
// the search and the count run by that engine.
//
// Tested by tests/pattern_search_test.cpp: the choice against a table of patterns and lists, and
// every pattern through both engines against the reference model.
#include "search/pattern_search.h"

#include <cstdint>
#include <utility>

#include "index/prefetch.h"
#include "index/suffix_trie.h"

namespace lexfind {

ParsedPattern parse_pattern(const std::string& pattern) {
  ParsedPattern parsed;
  std::size_t begin = 0;
  std::size_t end = pattern.size();
  if (end > begin && pattern[end - 1] == '*') {
    parsed.trailing_star = true;
    --end;
  }
  if (end > begin && pattern[begin] == '*') {
    parsed.leading_star = true;
    ++begin;
  }
  bool wildcard = false;
  for (std::size_t k = begin; k < end; ++k) {
    const unsigned char byte = static_cast<unsigned char>(pattern[k]);
    if (is_letter(byte)) {
      parsed.core += static_cast<char>(byte);
      ++parsed.letters;
      parsed.letters_end = parsed.core.size();
    } else if (byte == '%') {
      if (!wildcard) parsed.first_wildcard = parsed.core.size();
      wildcard = true;
      parsed.core += '%';
    }
  }
  if (!wildcard) parsed.first_wildcard = parsed.core.size();
  return parsed;
}

namespace {

using Lengths = std::vector<LengthRows>::const_iterator;

// Costs are counted in reads of a machine word of a bitset, one after the other. The walk's step
// over a node (its 20 bytes read, its edge tested, its child found and pushed) costs about as much
// as this many of those; a row of a length without bitsets, read from its word somewhere in the
// list, this many.
constexpr std::uint64_t NODE_READ = 4;
constexpr std::uint64_t ROW_READ = 64;

// The most the walk reads before it collects. A letter before the first "%" picks one node; a
// "%" turns the frontier into the children of all of it; a letter after a "%" reads every node of
// the frontier, which lies inside the run of all the nodes of its depth below the node the first
// letters picked (level order keeps them together). Counting as though every letter were held
// bounds the frontiers without reading them. A trailing "*" then steps each run the last letter
// kept through every depth below.
std::uint64_t walk_reads(const WordIndex& index, const ParsedPattern& pattern) {
  const std::vector<TrieNode>& nodes = index.trie.nodes;
  NodeIndex begin = 0;
  NodeIndex end = 1;
  bool widened = false;
  std::uint64_t reads = 0;
  std::uint64_t kept = 1;  // runs in the frontier at most
  // The "%" after the last letter read no more than the frontier they widen: the count ends at
  // the last letter, and the nodes below it are left unread.
  const std::size_t letters_end = pattern.letters_end;
  for (std::size_t k = 0; k < letters_end; ++k) {
    const char c = pattern.core[k];
    if (begin == end) return reads;  // no node that deep: the walk stops here
    if (c == '%') {
      begin = nodes[begin].first_child;
      end = nodes[end].first_child;
      widened = true;
      continue;
    }
    if (!widened) {
      ++reads;  // one node, as a record of the position match is one
      const TrieNode& node = nodes[begin];
      const int x = letter_index(static_cast<unsigned char>(c));
      if (!(node.word_edges >> x & 1u)) return reads;
      begin = node.first_child + static_cast<NodeIndex>(count_bits(node.edges & letters_below(x)));
      end = begin + 1;
      continue;
    }
    reads += NODE_READ * (end - begin);  // the step over every node of the frontier
    kept = end - begin;
    if (k + 1 == letters_end) break;
    begin = nodes[begin].first_child;
    end = nodes[end].first_child;
  }
  if (pattern.trailing_star && !index.positions.lengths.empty()) {
    const std::uint64_t deepest = index.positions.lengths.back().length;
    if (deepest > pattern.core.size()) reads += NODE_READ * kept * (deepest - pattern.core.size());
  }
  return reads;
}

// Asks for the position records of the core's letters in the core's length, which the choice and
// the position match read, so that they arrive while the walk's count reads its nodes: one chain
// of reads waits beside the other instead of after it.
// `rows` is the first length of at least the core's letters.
void ask_for_records(const PositionIndex& positions, const ParsedPattern& pattern, Lengths rows) {
  if (pattern.trailing_star) return;  // many lengths, read from their totals
  const std::string& core = pattern.core;
  if (rows == positions.lengths.end() || rows->length != core.size() || !rows->has_bitsets())
    return;
  const PositionLetters* const at = positions.positions.data() + rows->first_position;
  for (std::size_t p = 0; p < core.size(); ++p) {
    if (core[p] != '%') prefetch(at + p);
  }
}

// What the position match reads at most: in each length it takes, every known letter's record and
// the words of its bitset, or the rows of a length without bitsets. A known first letter holds one
// run of rows (rows are in key order), and the others' bitsets are read only over its words. With
// a trailing "*", over every length from the core's, from the totals the index keeps, so that a
// choice between engines costs nothing a length. `rows` is the first length of at least the
// core's letters; `known` is not 0.
std::uint64_t position_reads(const WordIndex& index, const ParsedPattern& pattern, Lengths rows,
                             std::uint64_t known) {
  const std::string& core = pattern.core;
  const PositionIndex& positions = index.positions;
  if (rows == positions.lengths.end()) return 0;  // no word that long
  if (pattern.trailing_star)
    return known * rows->bit_words_from + ROW_READ * rows->unindexed_rows_from;
  if (rows->length != core.size()) return 0;
  if (!rows->has_bitsets()) return ROW_READ * rows->row_count;
  std::uint64_t words = rows->bit_words();
  if (core[0] != '%') {
    const LetterRows run =
        positions.held(*rows, 0, letter_index(static_cast<unsigned char>(core[0]))).rows;
    words = run.count == 0 ? 0 : run.end_word - run.first_word;
  }
  return known * (1 + words);
}

// What counting the walk's reads reads itself: a node a letter up to the first "%", and from
// there the two nodes that bound the frontier at every depth, one after the other, up to the last
// letter.
std::uint64_t counting_reads(const ParsedPattern& pattern) {
  return NODE_READ * (pattern.letters_end + (pattern.letters_end - pattern.first_wildcard));
}

}  // namespace

// The rule: the engine that reads less, counted as the most each may read; the walk where they
// are even, and for a leading "*", which only it answers. Letters only before the first "%"
// (`house`, `wor%%`, `un%%%%%%%%%`, `ab%%*`) cost the walk one node a letter and then whole runs,
// less than the position match's record and bitset words a letter: they take the walk, unless a
// trailing "*" would step its run through far more depths than the lengths hold bitset words
// (a list of a few very long lines). A letter
// after a "%" costs the walk every node of that depth below the letters before (`%%a%%%e%` steps
// over every node two and six letters deep) and the position match a few words of a bitset a
// known letter, fewer still where the first letter is known: those mostly take the position
// match. The walk keeps those whose frontier is small beside the rows the position match would
// read, as where their lengths have rows without bitsets, read one by one (`%b*` over many short
// lengths). Counting the walk's reads takes a chain of nodes, each read after the one before: where
// the position match reads no more than that count would (`c%t`, a core longer than every word),
// it is taken without the count.
Engine choose_engine(const WordIndex& index, const ParsedPattern& pattern) {
  if (pattern.leading_star || index.trie.empty()) return Engine::TRIE_WALK;
  // Letters only up to the last one, and no trailing "*": the walk reads a node a letter at most,
  // no more than the position match's records, whatever the nodes hold.
  if (!pattern.trailing_star && pattern.first_wildcard >= pattern.letters_end)
    return Engine::TRIE_WALK;
  const std::uint64_t known = pattern.letters;
  // Both copy the same rows where no letter is known: the walk finds them in whole runs.
  if (known == 0) return Engine::TRIE_WALK;
  const Lengths rows =
      index.positions.from_length(pattern.core.size());  // the first at least that long
  ask_for_records(index.positions, pattern, rows);
  const std::uint64_t positions = position_reads(index, pattern, rows, known);
  // A letter after a "%", and the position match reads no more than counting the walk's reads
  // would: the count, a chain of nodes each read after the one before, is not worth making.
  if (pattern.first_wildcard < pattern.letters_end && positions <= counting_reads(pattern)) {
    return Engine::POSITION_MATCH;
  }
  // A walk that reads no more than a node a known letter reads no more than the position match's
  // records alone.
  const std::uint64_t walk = walk_reads(index, pattern);
  return walk > known && positions < walk ? Engine::POSITION_MATCH : Engine::TRIE_WALK;
}

void rows_to_positions(Listing& listing, const WordId* row_words) {
  if (!listing.lists_rows()) return;
  // A run's items are empty: item(k) names the rows by counting, until the run is left.
  listing.items.resize(listing.size());
  for (std::size_t k = 0; k < listing.items.size(); ++k)
    listing.items[k] = row_words[listing.item(k)];
  listing.kind = ListingKind::WORD_POSITIONS;
}

Listing list_with(Engine engine, const WordIndex& index, const ParsedPattern& pattern,
                  ListedItems storage) {
  return engine == Engine::POSITION_MATCH ? match_listing(index, pattern, std::move(storage))
                                          : walk_listing(index, pattern, std::move(storage));
}

Listing list_pattern(const WordIndex& index, const std::string& pattern, ListedItems storage) {
  const ParsedPattern parsed = parse_pattern(pattern);
  return list_with(choose_engine(index, parsed), index, parsed, std::move(storage));
}

std::size_t count_with(Engine engine, const WordIndex& index, const ParsedPattern& pattern) {
  return engine == Engine::POSITION_MATCH ? count_positions(index, pattern)
                                          : count_walk(index, pattern);
}

std::size_t count_pattern(const WordIndex& index, const std::string& pattern) {
  const ParsedPattern parsed = parse_pattern(pattern);
  return count_with(choose_engine(index, parsed), index, parsed);
}

}  // namespace lexfind
