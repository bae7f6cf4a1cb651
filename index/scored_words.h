// index/scored_words.h: ScoreRule, Scores and split_scores, the words and scores of a scored list.
//
// A scored list's line is a word, a separator and a score: "cat;50". The score is the text after
// the line's last separator, when it is a signed integer that fits in 32 bits ("-", "+" or
// neither, then the digits and nothing else); the word is what stands before that separator. Any
// other line is a word of its own, whole, with the default score, where the list has one.
//
// Tested by tests/scored_list_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "index/memory_budget.h"
#include "index/word_text.h"

namespace lexfind {

struct ScoreRule {
  unsigned char separator = ';';
  bool has_default = false;
  std::int32_t default_score = 0;
};

// The scores of a list's words, by line: two bytes each where every score fits in 16 bits (as the
// scores of the lists constructors use do: 0 to 100, -10 to 10), four where one does not.
class Scores {
 public:
  Scores() = default;
  // Takes `scores`, kept as they are or narrowed; its charge stays with this.
  Scores(std::vector<std::int32_t> scores, LoadAllowance& allowance);

  std::int32_t operator[](std::size_t line) const {
    return narrow_.empty() ? wide_[line] : narrow_[line];
  }
  std::size_t size() const { return narrow_.empty() ? wide_.size() : narrow_.size(); }

 private:
  std::vector<std::int16_t> narrow_;
  std::vector<std::int32_t> wide_;
};

// The separators a scored list may use: any byte but LF, CR and a..z.
inline bool separator_allowed(int separator) {
  return separator >= 0 && separator <= 255 && separator != '\n' && separator != '\r' &&
         !(separator >= 'a' && separator <= 'z');
}

// The score at the end of `line` after its last separator, and where that separator stands.
// False when the line has no such score.
bool score_of_line(const char* line, std::size_t length, unsigned char separator,
                   std::size_t& word_length, std::int32_t& score);

// Cuts each line of `words` down to its word and gives the scores, line by line, in `scores`
// (charged to `allowance`). The words move towards the front as the scores drop out. A line
// without a score takes the rule's default; without one, returns the line (from 1) and leaves
// `scores` empty; 0 on success.
std::size_t split_scores(WordText& words, const ScoreRule& rule, std::vector<std::int32_t>& scores,
                         LoadAllowance& allowance);

}  // namespace lexfind
