#include "search/query.h"

#include <algorithm>
#include <utility>

#include "index/key_rows.h"
#include "search/set_match.h"

namespace lexfind {

void LineSet::add(std::uint32_t line) {
  const std::size_t word = line / 64;
  if (word >= bits.size()) bits.resize(word + 1, 0);
  const std::uint64_t bit = std::uint64_t{1} << (line % 64);
  count += (bits[word] & bit) == 0;
  bits[word] |= bit;
}

void LineSet::remove(std::uint32_t line) {
  if (!contains(line)) return;
  bits[line / 64] &= ~(std::uint64_t{1} << (line % 64));
  --count;
}

namespace {

constexpr std::size_t NO_LIMIT = static_cast<std::size_t>(-1);

RowFilter filter_of(const WordIndex& index, const Query& query) {
  RowFilter filter;
  if (query.excluded != nullptr && query.excluded->count != 0) {
    filter.excluded = query.excluded->bits.data();
    filter.excluded_words = query.excluded->bits.size();
  }
  if (query.has_min_score && index.scores) {
    filter.scores = index.scores->data();
    filter.min_score = query.min_score;
  }
  return filter;
}

// A pattern as the search over rows takes it, and the rows it searches: a fault, or `leading` for
// a pattern of the first syntax with a leading "*", which only the trie walk answers.
struct Prepared {
  PatternError error;
  bool leading = false;
  SetPattern sets;
  RowSpace space;
};

Prepared prepare(const WordIndex& index, const std::string& pattern, const Query& query) {
  Prepared prepared;
  if (query.extended) {
    prepared.error = parse_extended(pattern, prepared.sets);
    if (!prepared.error) prepared.space = key_row_words(index);
    return prepared;
  }
  const ParsedPattern parsed = parse_pattern(pattern);
  if (parsed.leading_star) {
    prepared.leading = true;
    return prepared;
  }
  prepared.sets = basic_as_sets(parsed);
  prepared.space = whole_word_rows(index);
  return prepared;
}

// The word of item k of a listing.
WordId word_of(const Listing& listing, const WordIndex& index, std::size_t k) {
  const std::uint32_t item = listing.item(k);
  return listing.lists_rows() ? index.words->row_words[item] : item;
}

// Makes the first min(limit, size) items the best by score, highest first, ties in the order they
// stood, and drops the rest.
void order_by_score(Listing& listing, const WordIndex& index, std::size_t limit) {
  if (listing.kind == ListingKind::ROW_RUN)
    rows_to_positions(listing, index.words->row_words.data());
  ListedItems& items = listing.items;
  const std::size_t count = items.size();
  const std::size_t kept = std::min(limit, count);
  // A key a word: the score turned so that the highest sorts first, then the place it stood.
  std::vector<std::uint64_t> keys(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t score =
        static_cast<std::uint32_t>((*index.scores)[word_of(listing, index, k)]);
    const std::uint32_t rank = ~(score ^ 0x80000000u);
    keys[k] = std::uint64_t{rank} << 32 | k;
  }
  if (kept < count) {
    std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(kept), keys.end());
  } else {
    std::sort(keys.begin(), keys.end());
  }
  ListedItems ordered;
  ordered.resize(kept);
  for (std::size_t k = 0; k < kept; ++k) ordered[k] = items[keys[k] & 0xffffffffu];
  items = std::move(ordered);
}

// Leaves out what `filter` leaves out of a listing of word positions, in place.
void filter_positions(Listing& listing, const RowFilter& filter) {
  if (!filter.active()) return;
  ListedItems& items = listing.items;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (filter.keeps(items[k])) items[kept++] = items[k];
  }
  items.resize(kept);
}

// The first syntax with a leading "*": the walk's listing, filtered, ordered, cut.
Listing leading_star_listing(const WordIndex& index, const std::string& pattern, const Query& query,
                             ListedItems storage) {
  Listing listing = list_pattern(index, pattern, std::move(storage));
  rows_to_positions(listing, index.words ? index.words->row_words.data() : nullptr);
  filter_positions(listing, filter_of(index, query));
  if (query.by_score) {
    order_by_score(listing, index, query.limit);
  } else if (listing.items.size() > query.limit) {
    listing.items.resize(query.limit);
  }
  return listing;
}

}  // namespace

QueryListing run_query(const WordIndex& index, const std::string& pattern, const Query& query,
                       ListedItems storage) {
  QueryListing result;
  if (query.plain() || !index.words) {
    result.listing = list_pattern(index, pattern, std::move(storage));
    return result;
  }
  Prepared prepared = prepare(index, pattern, query);
  if (prepared.error) {
    result.error = prepared.error;
    return result;
  }
  if (prepared.leading) {
    result.listing = leading_star_listing(index, pattern, query, std::move(storage));
    return result;
  }
  Listing& listing = result.listing;
  listing.kind = ListingKind::ROWS;
  listing.items = std::move(storage);
  listing.items.clear();
  match_rows(prepared.space, prepared.sets, filter_of(index, query),
             query.by_score ? NO_LIMIT : query.limit, listing.items);
  if (!prepared.space.words.laid_out) {
    // Rows of another order than the index's own: their words' positions.
    for (std::uint32_t& item : listing.items) item = prepared.space.words.word(item);
    listing.kind = ListingKind::WORD_POSITIONS;
  }
  if (query.by_score) order_by_score(listing, index, query.limit);
  return result;
}

PatternError count_query(const WordIndex& index, const std::string& pattern, const Query& query,
                         std::size_t& count) {
  count = 0;
  if (query.plain() || !index.words) {
    count = count_pattern(index, pattern);
    return PatternError{};
  }
  const Prepared prepared = prepare(index, pattern, query);
  if (prepared.error) return prepared.error;
  if (prepared.leading) {
    count = leading_star_listing(index, pattern, query, {}).size();
    return PatternError{};
  }
  count = std::min(query.limit, count_rows(prepared.space, prepared.sets, filter_of(index, query)));
  return PatternError{};
}

PatternError letters_query(const WordIndex& index, const std::string& pattern, const Query& query,
                           std::vector<std::uint32_t>& counts, std::size_t& total) {
  total = 0;
  counts.clear();
  SetPattern sets;
  if (query.extended) {
    const PatternError error = parse_extended(pattern, sets);
    if (error) return error;
    if (sets.has_star()) return PatternError{PatternFault::STAR, sets.star_offsets[0]};
  } else {
    const ParsedPattern parsed = parse_pattern(pattern);
    if (parsed.leading_star) return PatternError{PatternFault::STAR, 0};
    if (parsed.trailing_star) return PatternError{PatternFault::STAR, pattern.size() - 1};
    sets = basic_as_sets(parsed);
  }
  if (!index.words) {
    counts.assign(sets.cells.size() * LETTER_COUNT, 0);
    return PatternError{};
  }
  const RowSpace space = query.extended ? key_row_words(index) : whole_word_rows(index);
  total = fit_letters(space, sets, filter_of(index, query), counts);
  return PatternError{};
}

}  // namespace lexfind
