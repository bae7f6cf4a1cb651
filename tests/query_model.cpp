#include "tests/query_model.h"

#include <algorithm>
#include <regex>

namespace lexfind_test {

namespace {

bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
char to_lower(char c) { return upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// The richer syntax as a regular expression over a key of the letters a..z; empty on a fault.
std::string extended_regex(const std::string& pattern, ModelFault& fault) {
  std::string regex;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    const char c = pattern[k];
    if (lower(c) || upper(c)) {
      regex += to_lower(c);
    } else if (c == '%' || c == '?' || c == '.') {
      regex += "[a-z]";
    } else if (c == '@') {
      regex += "[aeiou]";
    } else if (c == '#') {
      regex += "[bcdfghjklmnpqrstvwxyz]";
    } else if (c == '*') {
      regex += "[a-z]*";
    } else if (c == '[') {
      const std::size_t open = k++;
      bool negated = false;
      if (k < pattern.size() && (pattern[k] == '^' || pattern[k] == '!')) {
        negated = true;
        ++k;
      }
      bool in[26] = {};
      for (; k < pattern.size() && pattern[k] != ']'; ++k) {
        const char first = pattern[k];
        if (!lower(first) && !upper(first)) {
          fault = ModelFault{1, k};
          return "";
        }
        if (k + 2 < pattern.size() && pattern[k + 1] == '-' && pattern[k + 2] != ']') {
          const char last = pattern[k + 2];
          if (!lower(last) && !upper(last)) {
            fault = ModelFault{1, k + 2};
            return "";
          }
          if (to_lower(last) < to_lower(first)) {
            fault = ModelFault{3, k};
            return "";
          }
          for (char x = to_lower(first); x <= to_lower(last); ++x) in[x - 'a'] = true;
          k += 2;
        } else {
          in[to_lower(first) - 'a'] = true;
        }
      }
      if (k >= pattern.size()) {
        fault = ModelFault{2, open};
        return "";
      }
      std::string set;
      for (int x = 0; x < 26; ++x) {
        if (in[x] != negated) set += static_cast<char>('a' + x);
      }
      if (set.empty()) {
        fault = ModelFault{4, open};
        return "";
      }
      regex += "[" + set + "]";
    } else {
      fault = ModelFault{1, k};
      return "";
    }
  }
  return regex;
}

// A pattern of the first syntax without a leading "*", as a regular expression.
std::string basic_regex(const std::string& pattern) {
  std::string regex;
  std::size_t end = pattern.size();
  const bool trailing = end > 0 && pattern[end - 1] == '*';
  if (trailing) --end;
  for (std::size_t k = 0; k < end; ++k) {
    if (lower(pattern[k])) regex += pattern[k];
    if (pattern[k] == '%') regex += "[a-z]";
  }
  if (regex.empty() && !trailing) return "";  // the empty core lists nothing
  if (trailing) regex += "[a-z]*";
  return regex;
}

}  // namespace

ModelFault model_fault(const std::string& pattern) {
  ModelFault fault;
  extended_regex(pattern, fault);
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
    keys_.push_back(key);
  }
}

std::vector<std::uint32_t> QueryModel::matching(const std::string& pattern, const ModelQuery& query,
                                                ModelFault* fault) const {
  ModelFault found;
  std::string regex;
  if (query.extended) {
    regex = extended_regex(pattern, found);
  } else {
    std::string folded = pattern;
    if (fold_case_) std::transform(folded.begin(), folded.end(), folded.begin(), to_lower);
    regex = basic_regex(folded);
  }
  if (fault != nullptr) *fault = found;
  std::vector<std::uint32_t> lines;
  if (found.fault != 0 || regex.empty()) return lines;
  const std::regex compiled(regex);
  for (std::uint32_t line = 0; line < words_.size(); ++line) {
    const std::string& word = words_[line];
    if (keys_[line].empty()) continue;
    if (!query.extended) {
      const char first = word.empty() ? '\0' : (fold_case_ ? to_lower(word[0]) : word[0]);
      if (!lower(first)) continue;
    }
    if (!std::regex_match(keys_[line], compiled)) continue;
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
    std::stable_sort(lines.begin(), lines.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return scores_[a] > scores_[b]; });
  }
  if (lines.size() > query.limit) lines.resize(query.limit);
  return lines;
}

std::vector<std::uint32_t> QueryModel::letters(const std::string& pattern, const ModelQuery& query,
                                               std::size_t& total) const {
  const std::vector<std::uint32_t> lines = matching(pattern, query, nullptr);
  std::size_t positions = 0;
  if (!lines.empty()) positions = keys_[lines[0]].size();
  std::vector<std::uint32_t> counts(positions * 26, 0);
  for (const std::uint32_t line : lines) {
    for (std::size_t p = 0; p < positions; ++p) ++counts[p * 26 + (keys_[line][p] - 'a')];
  }
  total = lines.size();
  return counts;
}

}  // namespace lexfind_test
