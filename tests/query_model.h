// tests/query_model.h: what a query lists, worked out by brute force from the lines alone, to
// disagree with search/query.h when it goes wrong.
//
// Each line's key is its letters a..z (A..Z too on a list that folds case), other bytes dropped.
// A pattern is read into tokens, each the letters a cell may hold or a star, written here from the
// rules of include/lexfind_api.h and nothing of the library's, and matched against the whole key
// by working out which prefixes of the tokens match which prefixes of the key: the richer syntax
// over every line with a letter, the first syntax (without a leading "*") over the lines whose
// first byte is a letter.
// The matches are sorted by key length, key and line, filtered, sorted by score if asked, cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lexfind_test {

struct ModelQuery {
  bool extended = false;
  bool by_score = false;
  bool has_min_score = false;
  std::int32_t min_score = 0;
  std::size_t limit = static_cast<std::size_t>(-1);
  std::set<std::uint32_t> excluded;
};

// A fault of a pattern: 0 for none, else 1 a byte, 2 an unclosed set, 3 a backward range, 4 an
// empty set (the order of the statuses), and the byte where it stands.
struct ModelFault {
  int fault = 0;
  std::size_t offset = 0;
};

class QueryModel {
 public:
  // `scores` empty for a list without them.
  QueryModel(std::vector<std::string> words, std::vector<std::int32_t> scores, bool fold_case);

  // The lines the query lists, in order; a pattern of the first syntax with a leading "*" is not
  // modelled here (its listing is list_pattern's, checked against tests/reference_model.h).
  std::vector<std::uint32_t> search(const std::string& pattern, const ModelQuery& query,
                                    ModelFault* fault = nullptr) const;

  // The letters that fit a pattern without "*": 26 counts a position, the limit not applied.
  std::vector<std::uint32_t> letters(const std::string& pattern, const ModelQuery& query,
                                     std::size_t& total) const;

  const std::vector<std::string>& words() const { return words_; }
  const std::string& key(std::uint32_t line) const { return keys_[line]; }

 private:
  std::vector<std::uint32_t> matching(const std::string& pattern, const ModelQuery& query,
                                      ModelFault* fault) const;

  std::vector<std::string> words_;
  std::vector<std::string> keys_;
  std::vector<std::int32_t> scores_;
  bool fold_case_;
};

// The richer syntax's faults, found by reading the pattern once more by its rules.
ModelFault model_fault(const std::string& pattern);

}  // namespace lexfind_test
