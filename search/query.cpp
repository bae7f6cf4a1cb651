#include "search/query.h"

#include <algorithm>
#include <utility>

#include "index/key_rows.h"
#include "index/letters.h"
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

// A pattern as the search over rows takes it, and the rows it searches (the index's own, and for
// the richer syntax those of the words that do not begin with a letter): a fault, or `leading`
// for a pattern of the first syntax with a leading "*", which only the trie walk answers.
struct Prepared {
  PatternError error;
  bool leading = false;
  SetPattern sets;
  RowSpace space;
  RowSpace others;
};

Prepared prepare(const WordIndex& index, const std::string& pattern, const Query& query) {
  Prepared prepared;
  if (query.extended) {
    prepared.error = parse_extended(pattern, prepared.sets);
    if (prepared.error) return prepared;
    prepared.space = whole_word_rows(index);
    prepared.others = other_key_rows(index);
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

// The letters of a word's key, folded where its list folds case.
void key_of(const WordText& words, WordId word, std::string& key) {
  key.clear();
  for (const char c : words.view(word)) {
    const unsigned char byte = key_byte(static_cast<unsigned char>(c), words.folds_case);
    if (is_letter(byte)) key += static_cast<char>(byte);
  }
}

// Merges two lists of word positions, each in key order (by the number of letters, then the
// letters, then the line), into `out` in that order.
void merge_by_key(const WordText& words, const ListedItems& a, const ListedItems& b,
                  ListedItems& out) {
  out.clear();
  out.reserve(a.size() + b.size());
  std::string key_a;
  std::string key_b;
  std::size_t i = 0;
  std::size_t j = 0;
  if (i < a.size()) key_of(words, a[i], key_a);
  if (j < b.size()) key_of(words, b[j], key_b);
  while (i < a.size() && j < b.size()) {
    const bool a_first = key_a.size() != key_b.size() ? key_a.size() < key_b.size()
                         : key_a != key_b             ? key_a < key_b
                                                      : a[i] < b[j];
    if (a_first) {
      out.push_back(a[i]);
      if (++i < a.size()) key_of(words, a[i], key_a);
    } else {
      out.push_back(b[j]);
      if (++j < b.size()) key_of(words, b[j], key_b);
    }
  }
  for (; i < a.size(); ++i) out.push_back(a[i]);
  for (; j < b.size(); ++j) out.push_back(b[j]);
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
  const RowFilter filter = filter_of(index, query);
  const std::size_t limit = query.by_score ? NO_LIMIT : query.limit;
  match_rows(prepared.space, prepared.sets, filter, limit, listing.items);
  if (prepared.others.size() != 0) {
    // The words that begin with no letter, in their own rows, merged in by key: each side's
    // first `limit` hold the first `limit` of both.
    ListedItems others;
    match_rows(prepared.others, prepared.sets, filter, limit, others);
    if (!others.empty()) {
      for (std::uint32_t& item : others) item = prepared.others.words.word(item);
      rows_to_positions(listing, index.words->row_words.data());
      ListedItems merged;
      merge_by_key(*index.words, listing.items, others, merged);
      if (merged.size() > limit) merged.resize(limit);
      listing.items = std::move(merged);
    }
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
  const RowFilter filter = filter_of(index, query);
  std::size_t found = count_rows(prepared.space, prepared.sets, filter);
  if (prepared.others.size() != 0) found += count_rows(prepared.others, prepared.sets, filter);
  count = std::min(query.limit, found);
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
  const RowFilter filter = filter_of(index, query);
  total = fit_letters(whole_word_rows(index), sets, filter, counts);
  const RowSpace others = query.extended ? other_key_rows(index) : RowSpace{};
  if (others.size() != 0) {
    std::vector<std::uint32_t> more;
    total += fit_letters(others, sets, filter, more);
    for (std::size_t k = 0; k < counts.size(); ++k) counts[k] += more[k];
  }
  return PatternError{};
}

}  // namespace lexfind
