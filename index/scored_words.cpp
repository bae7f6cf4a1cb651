/*
 * Splits lines such as "cat;50" into words and scores without a second copy of the text while it
 * works. split_scores parses each line from its end, slides the word towards the front of the
 * buffer and rewrites its start; Scores then holds such values in the narrower of two arrays when
 * they all fit.
 */
#include "index/scored_words.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace lexfind {

// Writes word_length and score only on success, which lets split_scores preset the default score
// before the call.
bool score_of_line(const char* line, std::size_t length, unsigned char separator,
                   std::size_t& word_length, std::int32_t& score) {
  const void* found = nullptr;
  // Searching from the end leaves earlier separators in the word: "a;b;5" gives "a;b" and 5.
  for (std::size_t k = length; k > 0; --k) {
    if (static_cast<unsigned char>(line[k - 1]) == separator) {
      found = line + k - 1;
      break;
    }
  }
  if (found == nullptr) return false;
  const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - line);
  std::size_t k = at + 1;
  bool negative = false;
  if (k < length && (line[k] == '-' || line[k] == '+')) negative = line[k++] == '-';
  if (k == length) return false;
  // Up to 2^31 in magnitude: a negative score reaches one further than a positive one.
  const std::uint64_t most = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  std::uint64_t value = 0;
  for (; k < length; ++k) {
    const unsigned char digit = static_cast<unsigned char>(line[k]);
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
    // Checked after every digit, so value is at most 2^31 before the next multiplication and no
    // run of digits can overflow 64 bits.
    if (value > most) return false;
  }
  word_length = at;
  score = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                   : static_cast<std::int32_t>(value);
  return true;
}

Scores::Scores(std::vector<std::int32_t> scores, LoadAllowance& allowance) {
  const bool fits = std::all_of(scores.begin(), scores.end(), [](std::int32_t score) {
    return score >= INT16_MIN && score <= INT16_MAX;
  });
  // An empty list stays in wide_, because an empty narrow_ is how the accessors know to read
  // wide_.
  if (!fits || scores.empty()) {
    wide_ = std::move(scores);
    return;
  }
  reserve_filled(narrow_, scores.size(), allowance);
  for (const std::int32_t score : scores) narrow_.push_back(static_cast<std::int16_t>(score));
  release_charged(scores, allowance);
}

std::size_t split_scores(WordText& words, const ScoreRule& rule, std::vector<std::int32_t>& scores,
                         LoadAllowance& allowance) {
  const std::size_t count = words.size();
  std::vector<std::int32_t> made;
  reserve_filled(made, count, allowance);
  char* const text = words.bytes.get();
  std::uint32_t* const starts = words.starts.data();
  std::uint32_t kept = 0;  // where the next word goes: never past where it stands
  for (std::size_t line = 0; line < count; ++line) {
    const std::uint32_t start = starts[line];
    // The next start is still the old one here, since only starts up to the current line have been
    // rewritten; the 1 is the terminator.
    std::size_t length = starts[line + 1] - start - 1;
    std::int32_t score = rule.default_score;
    std::size_t word_length = 0;
    if (score_of_line(text + start, length, rule.separator, word_length, score)) {
      length = word_length;
    } else if (!rule.has_default) {
      return line + 1;
    }
    // Source and target may overlap. With "cat;50" and "dog;7", "dog" moves from 7 to 4 and kept
    // ends at 8.
    if (kept != start) std::memmove(text + kept, text + start, length);
    starts[line] = kept;
    kept += static_cast<std::uint32_t>(length);
    text[kept++] = '\0';
    made.push_back(score);
  }
  if (count != 0) {
    // The scores' bytes are gone from the words: a buffer of the words' own size takes their
    // place, so that the scores cost their array alone.
    const std::uint32_t before = starts[count];
    // Set only after the loop, which reads the old value as the end of the last line.
    starts[count] = kept;
    if (kept < before) {
      std::unique_ptr<char[]> fitted = charged_bytes(kept, allowance);
      std::memcpy(fitted.get(), text, kept);
      words.bytes = std::move(fitted);
      allowance.refund(before);
    }
  }
  scores = std::move(made);
  return 0;
}

}  // namespace lexfind
