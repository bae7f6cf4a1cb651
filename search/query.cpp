#include "search/query.h"

#include <algorithm>
#include <utility>

#include "index/key_rows.h"
#include "index/letters.h"
#include "index/score_cuts.h"
#include "search/set_match.h"

namespace lexfind {

void LineSet::add(std::uint32_t line) {
  const auto at = std::lower_bound(lines.begin(), lines.end(), line);
  if (at != lines.end() && *at == line) return;
  lines.insert(at, line);
  count = lines.size();
}

void LineSet::remove(std::uint32_t line) {
  const auto at = std::lower_bound(lines.begin(), lines.end(), line);
  if (at == lines.end() || *at != line) return;
  lines.erase(at);
  count = lines.size();
}

namespace {

constexpr std::size_t NO_LIMIT = static_cast<std::size_t>(-1);

RowFilter filter_of(const WordIndex& index, const Query& query) {
  RowFilter filter;
  if (query.excluded != nullptr && query.excluded->count != 0) {
    filter.excluded = query.excluded->lines.data();
    filter.excluded_count = query.excluded->lines.size();
  }
  if (query.has_min_score && index.scores) {
    filter.scores = index.scores.get();
    filter.min_score = query.min_score;
  }
  return filter;
}

// The same over the index's own rows, a minimum of `min` ANDed as a cut where the list has one
// for it (score_cuts.h) rather than read row by row.
RowFilter own_rows_filter(const WordIndex& index, const Query& query, bool has_min,
                          std::int32_t min) {
  RowFilter filter = filter_of(index, query);
  filter.scores = nullptr;
  if (!has_min || !index.scores) return filter;
  filter.cut = score_cut(index, min);
  if (filter.cut == nullptr) {
    filter.scores = index.scores.get();
    filter.min_score = min;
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

// The best `limit` rows by score of the index's own rows that match, in key order, into `rows`:
// sought first among the rows of a high score (score_thresholds), which hold them all where they
// hold `limit` of them or more. False where no cut serves.
bool best_rows(const WordIndex& index, const Prepared& prepared, const Query& query,
               ListedItems& rows) {
  if (query.limit == NO_LIMIT || !index.scores) return false;
  for (const std::int32_t threshold : score_thresholds(index).scores) {
    if (query.has_min_score && threshold <= query.min_score) break;
    const RowFilter filter = own_rows_filter(index, query, true, threshold);
    if (filter.cut == nullptr) break;
    if (filter.cut->rows < query.limit) continue;
    rows.clear();
    match_rows(prepared.space, prepared.sets, filter, NO_LIMIT, rows);
    if (rows.size() >= query.limit) return true;
  }
  rows.clear();
  return false;
}

// The query without its lines left out: counts and the letters that fit take those lines off
// afterwards, one by one, rather than test every row that agrees against them.
Query without_lines(const Query& query) {
  Query made = query;
  made.excluded = nullptr;
  return made;
}

// Whether the search of `sets` (the richer syntax where `extended`, else the first without a
// leading "*") lists `word`, the query's minimum score included; its key's letters in `letters`.
bool lists_word(const WordIndex& index, const SetPattern& sets, bool extended, const Query& query,
                WordId word, std::vector<std::uint8_t>& letters) {
  const WordText& words = *index.words;
  if (word >= words.size()) return false;
  letters.clear();
  for_each_key_letter(words.c_str(word), words.length(word), words.folds_case,
                      [&letters](int x) { letters.push_back(static_cast<std::uint8_t>(x)); });
  if (letters.empty()) return false;
  // The first syntax finds a word from its first byte: a word that begins with a letter.
  if (!extended && !begins_with_letter(words.c_str(word), words.length(word), words.folds_case))
    return false;
  if (!key_matches(sets, letters.data(), letters.size())) return false;
  return !query.has_min_score || !index.scores || (*index.scores)[word] >= query.min_score;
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

// The letters of a word's key, folded where its list folds case, and how many.
struct KeyView {
  KeyView(const WordText& words, WordId word)
      : text(words.c_str(word)), bytes(words.length(word)), fold_case(words.folds_case) {
    for_each_key_letter(text, bytes, fold_case, [this](int) { ++letters; });
  }
  unsigned char at(std::size_t k) const {
    return key_byte(static_cast<unsigned char>(text[k]), fold_case);
  }
  const char* text;
  std::size_t bytes;
  bool fold_case;
  std::size_t letters = 0;
};

// Whether word a comes before word b in key order: by the number of letters, then the letters,
// then the line.
bool key_before(const WordText& words, WordId a, WordId b) {
  const KeyView x(words, a);
  const KeyView y(words, b);
  if (x.letters != y.letters) return x.letters < y.letters;
  for (std::size_t i = 0, j = 0;; ++i, ++j) {
    while (i < x.bytes && !is_letter(x.at(i))) ++i;
    while (j < y.bytes && !is_letter(y.at(j))) ++j;
    if (i == x.bytes || j == y.bytes) break;
    if (x.at(i) != y.at(j)) return x.at(i) < y.at(j);
  }
  return a < b;
}

// Merges `b`, a few words in key order, into `a`, a list of word positions in key order: each
// found its place by halving.
void merge_by_key(const WordText& words, ListedItems& a, const ListedItems& b) {
  ListedItems merged;
  merged.reserve(a.size() + b.size());
  const auto before = [&words](WordId x, WordId y) { return key_before(words, x, y); };
  auto from = a.begin();
  for (const WordId word : b) {
    const auto place = std::lower_bound(from, a.end(), word, before);
    merged.insert(merged.end(), from, place);
    merged.push_back(word);
    from = place;
  }
  merged.insert(merged.end(), from, a.end());
  a = std::move(merged);
}

// Puts word positions back in key order.
void restore_key_order(const WordText& words, ListedItems& items) {
  std::sort(items.begin(), items.end(),
            [&words](WordId x, WordId y) { return key_before(words, x, y); });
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
  if (!query.by_score || !best_rows(index, prepared, query, listing.items)) {
    match_rows(prepared.space, prepared.sets,
               own_rows_filter(index, query, query.has_min_score, query.min_score), limit,
               listing.items);
  }
  if (prepared.others.size() != 0) {
    // The words that begin with no letter, in their own rows, merged in by key: each side's
    // first `limit` hold the first `limit` of both.
    ListedItems others;
    match_rows(prepared.others, prepared.sets, filter, limit, others);
    if (!others.empty()) {
      for (std::uint32_t& item : others) item = prepared.others.words.word(item);
      rows_to_positions(listing, index.words->row_words.data());
      if (query.by_score) {
        // The best of both are among the best of each: only those are merged.
        order_by_score(listing, index, query.limit);
        Listing other_listing{ListingKind::WORD_POSITIONS, std::move(others)};
        order_by_score(other_listing, index, query.limit);
        others = std::move(other_listing.items);
        restore_key_order(*index.words, listing.items);
        restore_key_order(*index.words, others);
      }
      merge_by_key(*index.words, listing.items, others);
      if (listing.items.size() > limit) listing.items.resize(limit);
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
  const Query counted = without_lines(query);
  const RowFilter filter = filter_of(index, counted);
  std::size_t found =
      count_rows(prepared.space, prepared.sets,
                 own_rows_filter(index, counted, query.has_min_score, query.min_score));
  if (prepared.others.size() != 0) found += count_rows(prepared.others, prepared.sets, filter);
  if (query.excluded != nullptr) {
    std::vector<std::uint8_t> letters;
    for (const std::uint32_t line : query.excluded->lines)
      found -= lists_word(index, prepared.sets, query.extended, query, line, letters);
  }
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
  const Query counted = without_lines(query);
  const RowFilter filter = filter_of(index, counted);
  total =
      fit_letters(whole_word_rows(index), sets,
                  own_rows_filter(index, counted, query.has_min_score, query.min_score), counts);
  const RowSpace others = query.extended ? other_key_rows(index) : RowSpace{};
  if (others.size() != 0) {
    std::vector<std::uint32_t> more;
    total += fit_letters(others, sets, filter, more);
    for (std::size_t k = 0; k < counts.size(); ++k) counts[k] += more[k];
  }
  if (query.excluded != nullptr) {
    std::vector<std::uint8_t> letters;
    for (const std::uint32_t line : query.excluded->lines) {
      if (!lists_word(index, sets, query.extended, query, line, letters)) continue;
      --total;
      for (std::size_t p = 0; p < letters.size(); ++p) --counts[p * LETTER_COUNT + letters[p]];
    }
  }
  return PatternError{};
}

}  // namespace lexfind
