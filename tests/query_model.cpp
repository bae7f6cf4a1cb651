/*
 * Answers a query by testing its pattern against the key of each line in turn. The constructor
 * works out the keys once, so that one line number indexes words_, keys_ and, on a scored list,
 * scores_. Both search and letters go through matching, which reads the pattern into tokens, drops
 * the lines that fail a test and sorts the rest; search then reorders by score and cuts, while
 * letters counts over the uncut lines. A query that uses scores needs a list built with one score
 * a line.
 */
#include "tests/query_model.h"

#include <algorithm>

namespace lexfind_test {

namespace {

bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
char to_lower(char c) { return upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// A pattern as tokens: the letters a cell may hold, as a string of them, or "*" for a star.
using Tokens = std::vector<std::string>;
const char* const ALL = "abcdefghijklmnopqrstuvwxyz";

// The richer syntax as tokens; empty on a fault.
Tokens extended_tokens(const std::string& pattern, ModelFault& fault) {
  Tokens tokens;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    const char c = pattern[k];
    if (lower(c) || upper(c)) {
      tokens.push_back(std::string(1, to_lower(c)));
    } else if (c == '%' || c == '?' || c == '.') {
      tokens.push_back(ALL);
    } else if (c == '@') {
      tokens.push_back("aeiou");
    } else if (c == '#') {
      tokens.push_back("bcdfghjklmnpqrstvwxyz");
    } else if (c == '*') {
      tokens.push_back("*");
    } else if (c == '[') {
      // Kept because faults 2 and 4 are reported at the bracket after k has moved on: "ab[]" gives
      // offset 2.
      const std::size_t open = k++;
      bool negated = false;
      if (k < pattern.size() && (pattern[k] == '^' || pattern[k] == '!')) {
        negated = true;
        ++k;
      }
      bool in[26] = {};
      // A "]" straight after the opening closes the set, so "[]" is empty and "[^]" holds all 26
      // letters.
      for (; k < pattern.size() && pattern[k] != ']'; ++k) {
        const char first = pattern[k];
        if (!lower(first) && !upper(first)) {
          fault = ModelFault{1, k};
          return {};
        }
        // In "[a-]" the dash has no letter after it, so "a" is taken alone and the dash is the
        // fault on the next turn, at offset 2.
        if (k + 2 < pattern.size() && pattern[k + 1] == '-' && pattern[k + 2] != ']') {
          const char last = pattern[k + 2];
          if (!lower(last) && !upper(last)) {
            fault = ModelFault{1, k + 2};
            return {};
          }
          if (to_lower(last) < to_lower(first)) {
            fault = ModelFault{3, k};
            return {};
          }
          for (char x = to_lower(first); x <= to_lower(last); ++x) in[x - 'a'] = true;
          // Stops on the range's last letter; the loop's own step passes it.
          k += 2;
        } else {
          in[to_lower(first) - 'a'] = true;
        }
      }
      if (k >= pattern.size()) {
        fault = ModelFault{2, open};
        return {};
      }
      std::string set;
      for (int x = 0; x < 26; ++x) {
        // Negation flips membership: "[^a-y]" leaves "z", and "[^a-z]" leaves nothing, which is
        // fault 4.
        if (in[x] != negated) set += static_cast<char>('a' + x);
      }
      if (set.empty()) {
        fault = ModelFault{4, open};
        return {};
      }
      tokens.push_back(set);
    } else {
      fault = ModelFault{1, k};
      return {};
    }
  }
  return tokens;
}

// A pattern of the first syntax without a leading "*", as tokens.
Tokens basic_tokens(const std::string& pattern) {
  // Bytes other than a..z, "%" and a last "*" give no token, so capitals have to be folded by the
  // caller where the list folds case.
  Tokens tokens;
  std::size_t end = pattern.size();
  const bool trailing = end > 0 && pattern[end - 1] == '*';
  if (trailing) --end;
  for (std::size_t k = 0; k < end; ++k) {
    if (lower(pattern[k])) tokens.push_back(std::string(1, pattern[k]));
    if (pattern[k] == '%') tokens.push_back(ALL);
  }
  if (trailing) tokens.push_back("*");
  return tokens;
}

// Does `key` match `tokens` whole? Which prefixes of the tokens match which prefixes of the key,
// worked out token by token.
bool matches(const Tokens& tokens, const std::string& key) {
  std::vector<bool> reached(key.size() + 1,
                            false);  // reached[i]: the tokens so far match key[0, i)
  reached[0] = true;
  for (const std::string& token : tokens) {
    std::vector<bool> next(key.size() + 1, false);
    for (std::size_t i = 0; i <= key.size(); ++i) {
      if (!reached[i]) continue;
      if (token == "*") {
        // The first i reached is the smallest, so filling from it covers what later ones would
        // add. For "c*t" on "coat" the reached lengths go {1}, then {1, 2, 3, 4}, then {4}: a
        // match.
        for (std::size_t j = i; j <= key.size(); ++j) next[j] = true;
        break;
      }
      if (i < key.size() && token.find(key[i]) != std::string::npos) next[i + 1] = true;
    }
    reached = next;
  }
  return reached[key.size()];
}

}  // namespace

ModelFault model_fault(const std::string& pattern) {
  ModelFault fault;
  extended_tokens(pattern, fault);
  return fault;
}

QueryModel::QueryModel(std::vector<std::string> words, std::vector<std::int32_t> scores,
                       bool fold_case)
    : words_(std::move(words)), scores_(std::move(scores)), fold_case_(fold_case) {
  for (const std::string& word : words_) {
    std::string key;
    for (const char c : word) {
      const char folded = fold_case_ ? to_lower(c) : c;
      if (lower(folded)) key += folded;
    }
    // A word without letters still gets an empty key, which keeps the line numbers in step.
    keys_.push_back(key);
  }
}

std::vector<std::uint32_t> QueryModel::matching(const std::string& pattern, const ModelQuery& query,
                                                ModelFault* fault) const {
  ModelFault found;
  Tokens tokens;
  if (query.extended) {
    tokens = extended_tokens(pattern, found);
  } else {
    std::string folded = pattern;
    // The richer syntax lowers capitals itself on either kind of list; here a capital counts only
    // where the list folds case.
    if (fold_case_) std::transform(folded.begin(), folded.end(), folded.begin(), to_lower);
    tokens = basic_tokens(folded);
  }
  if (fault != nullptr) *fault = found;
  std::vector<std::uint32_t> lines;
  if (found.fault != 0 || tokens.empty()) return lines;  // the empty pattern lists nothing
  for (std::uint32_t line = 0; line < words_.size(); ++line) {
    const std::string& word = words_[line];
    // Needed because a lone star would match an empty key.
    if (keys_[line].empty()) continue;
    if (!query.extended) {
      // The line "3d" has the key "d", yet the first syntax leaves it out because the word starts
      // with a digit.
      const char first = word.empty() ? '\0' : (fold_case_ ? to_lower(word[0]) : word[0]);
      if (!lower(first)) continue;
    }
    if (!matches(tokens, keys_[line])) continue;
    if (query.excluded.count(line) != 0) continue;
    if (query.has_min_score && scores_[line] < query.min_score) continue;
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end(), [this](std::uint32_t a, std::uint32_t b) {
    if (keys_[a].size() != keys_[b].size()) return keys_[a].size() < keys_[b].size();
    if (keys_[a] != keys_[b]) return keys_[a] < keys_[b];
    return a < b;
  });
  return lines;
}

std::vector<std::uint32_t> QueryModel::search(const std::string& pattern, const ModelQuery& query,
                                              ModelFault* fault) const {
  std::vector<std::uint32_t> lines = matching(pattern, query, fault);
  if (query.by_score) {
    // Stable, so lines of equal score keep the order by length, key and line.
    std::stable_sort(lines.begin(), lines.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return scores_[a] > scores_[b]; });
  }
  // Cut after sorting, so that the limit keeps the first lines of the final order.
  if (lines.size() > query.limit) lines.resize(query.limit);
  return lines;
}

std::vector<std::uint32_t> QueryModel::letters(const std::string& pattern, const ModelQuery& query,
                                               std::size_t& total) const {
  const std::vector<std::uint32_t> lines = matching(pattern, query, nullptr);
  std::size_t positions = 0;
  // Without a star each token takes one letter, so the matches all have the same length and the
  // first gives it.
  if (!lines.empty()) positions = keys_[lines[0]].size();
  std::vector<std::uint32_t> counts(positions * 26, 0);
  for (const std::uint32_t line : lines) {
    // A "t" in position 2 is counted at 2 * 26 + 19 = 71.
    for (std::size_t p = 0; p < positions; ++p) ++counts[p * 26 + (keys_[line][p] - 'a')];
  }
  total = lines.size();
  return counts;
}

}  // namespace lexfind_test
