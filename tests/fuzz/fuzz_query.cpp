// Fuzz target: a small word list, a pattern and a query, run through the handle-based interface,
// through the library of numbers and strings (lexfind_query.h), and through the brute-force model
// of tests/query_model.h; any difference in the ordered lines, the count, the letters that fit or
// a pattern's fault aborts. The list is opened with scores
// (made from each line by a rule of the target's own, written after it as ";score") or without,
// folding case or not.
//
// Input: a byte of options, a byte of values, the pattern, an LF, then the word list file.
// Pattern bytes are folded onto the bytes that mean something in the richer syntax, a few
// letters and one byte that means nothing there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lexfind_api.h"
#include "lexfind_query.h"
#include "tests/query_model.h"
#include "tests/reference_model.h"

namespace {

constexpr std::size_t MOST_PATTERN_BYTES = 16;
constexpr std::size_t MOST_WORD_LIST_BYTES = 512;

char pattern_byte(unsigned char c) {
  static const char BYTES[] = "abcA%?.*[]^!-@#1";
  return BYTES[c % 16];
}

char word_byte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  static const char BYTES[] = "\n\n-A ;C1";
  return BYTES[c % 8];
}

std::int32_t score_of(const std::string& word) {
  std::uint32_t sum = 17;
  for (const char c : word) sum = sum * 31 + static_cast<unsigned char>(c);
  return static_cast<std::int32_t>(sum % 7) - 2;
}

[[noreturn]] void differs(const std::string& pattern, const char* what) {
  std::fprintf(stderr, "pattern \"%s\": the library and the model differ: %s\n", pattern.c_str(),
               what);
  std::abort();
}

// The same query through the library of numbers and strings: its options as a string, its lines
// left out as a named set, its results read one by one.
void check_by_name(const std::string& bytes, const std::string& pattern,
                   const lexfind_test::ModelQuery& wanted, bool scored, bool fold_case,
                   const lexfind_test::ModelFault& fault,
                   const std::vector<std::uint32_t>& expected,
                   const lexfind_test::QueryModel& model) {
  std::string open = scored ? "scored" : "";
  if (fold_case) open += ";fold-case";
  const double list = lxq_open_text(bytes.c_str(), open.c_str());
  if (list == 0.0) differs(pattern, "the list by name");
  lxq_exclude_clear("fuzz");
  for (const std::uint32_t line : wanted.excluded) lxq_exclude_add("fuzz", line);
  std::string options = wanted.extended ? "extended" : "basic";
  if (wanted.by_score) options += ";by-score";
  if (wanted.has_min_score) options += ";min-score=" + std::to_string(wanted.min_score);
  if (wanted.limit != static_cast<std::size_t>(-1))
    options += ";limit=" + std::to_string(wanted.limit);
  if (!wanted.excluded.empty()) options += ";exclude=fuzz";
  // Its patterns are NUL-terminated: a NUL byte ends one there.
  const std::string text = pattern.c_str();
  if (text.size() != pattern.size()) {
    lxq_close(list);
    return;
  }
  const double found = lxq_find(list, text.c_str(), options.c_str());
  if (fault.fault != 0) {
    const std::string error = lxq_error();
    const std::string where = "byte " + std::to_string(fault.offset + 1) + ":";
    if (found != -1.0 || error.compare(0, where.size(), where) != 0)
      differs(pattern, "a fault by name");
  } else {
    if (found != static_cast<double>(expected.size())) differs(pattern, "the count by name");
    for (std::size_t k = 0; k < expected.size(); ++k) {
      if (lxq_result_line(static_cast<double>(k)) != static_cast<double>(expected[k]))
        differs(pattern, "a line by name");
    }
    if (lxq_count(list, text.c_str(), options.c_str()) != static_cast<double>(expected.size()))
      differs(pattern, "lxq_count");
    if (text.find('*') == std::string::npos) {
      std::size_t model_total = 0;
      const std::vector<std::uint32_t> counts = model.letters(text, wanted, model_total);
      if (lxq_letters(list, text.c_str(), options.c_str()) != static_cast<double>(model_total))
        differs(pattern, "the letters' total by name");
      for (std::size_t k = 0; model_total != 0 && k < counts.size(); ++k) {
        const char letter[2] = {static_cast<char>('a' + k % 26), '\0'};
        if (lxq_letter_count(static_cast<double>(k / 26), letter) != static_cast<double>(counts[k]))
          differs(pattern, "a letter count by name");
      }
    }
  }
  lxq_exclude_clear("fuzz");
  lxq_close(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned options = data[0];
  const unsigned values = data[1];
  std::size_t at = 2;
  std::string pattern;
  for (; at < size && data[at] != '\n'; ++at) {
    if (pattern.size() < MOST_PATTERN_BYTES) pattern += pattern_byte(data[at]);
  }
  if (at < size) ++at;
  std::string text;
  for (; at < size && text.size() < MOST_WORD_LIST_BYTES; ++at) text += word_byte(data[at]);

  lexfind_test::ModelQuery wanted;
  wanted.extended = (options & 1) != 0;
  const bool fold_case = (options & 2) != 0;
  const bool scored = (options & 4) != 0;
  wanted.by_score = scored && (options & 8) != 0;
  wanted.has_min_score = scored && (options & 16) != 0;
  wanted.min_score = static_cast<std::int32_t>(values % 5) - 2;
  if (options & 32) wanted.limit = values / 16;
  const std::vector<std::string> lines = lexfind_test::reference_lines(text);
  if (options & 64) {
    for (std::uint32_t line = 0; line < lines.size(); ++line) {
      if ((line * 7 + values) % 3 == 0) wanted.excluded.insert(line);
    }
  }
  // The first syntax with a leading "*" is list_pattern's, checked by the other target.
  if (!wanted.extended && !pattern.empty() && pattern[0] == '*') return 0;

  std::string bytes;
  std::vector<std::int32_t> scores;
  for (const std::string& line : lines) {
    bytes += line;
    if (scored) {
      scores.push_back(score_of(line));
      bytes += ";" + std::to_string(scores.back());
    }
    bytes += '\n';
  }
  const lexfind_test::QueryModel model(lines, scores, fold_case);

  lexfind_list* list = nullptr;
  const unsigned open =
      (scored ? LEXFIND_OPEN_SCORED : 0) | (fold_case ? LEXFIND_OPEN_FOLD_CASE : 0);
  if (lexfind_list_from_bytes_with(bytes.data(), bytes.size(), open, ';', 0, &list, nullptr) !=
      LEXFIND_OK)
    std::abort();
  lexfind_query* query = nullptr;
  lexfind_lines* excluded = nullptr;
  lexfind_results* results = nullptr;
  if (lexfind_query_create(&query) != LEXFIND_OK || lexfind_lines_create(&excluded) != LEXFIND_OK ||
      lexfind_results_create(&results) != LEXFIND_OK)
    std::abort();
  for (const std::uint32_t line : wanted.excluded) lexfind_lines_add(excluded, line);
  lexfind_query_set_syntax(query, wanted.extended ? LEXFIND_SYNTAX_EXTENDED : LEXFIND_SYNTAX_BASIC);
  lexfind_query_set_order(query, wanted.by_score ? LEXFIND_ORDER_SCORE : LEXFIND_ORDER_PATTERN);
  lexfind_query_set_min_score(query, wanted.has_min_score, wanted.min_score);
  lexfind_query_set_limit(query, wanted.limit);
  lexfind_query_set_excluded(query, excluded);

  lexfind_test::ModelFault fault;
  const std::vector<std::uint32_t> expected = model.search(pattern, wanted, &fault);
  std::size_t where = 0;
  const int status = lexfind_search(list, pattern.data(), pattern.size(), query, results, &where);
  const int expected_status =
      fault.fault == 0 ? LEXFIND_OK : LEXFIND_ERROR_PATTERN_BYTE + fault.fault - 1;
  if (status != expected_status) differs(pattern, "the status");
  if (status != LEXFIND_OK) {
    if (where != fault.offset) differs(pattern, "the fault's offset");
  } else {
    const std::uint32_t* found = nullptr;
    std::size_t count = 0;
    if (lexfind_results_lines(results, &found, &count) != LEXFIND_OK) std::abort();
    if (std::vector<std::uint32_t>(found, found + count) != expected) differs(pattern, "the lines");
    std::size_t counted = 0;
    if (lexfind_search_count(list, pattern.data(), pattern.size(), query, &counted, nullptr) !=
            LEXFIND_OK ||
        counted != expected.size())
      differs(pattern, "the count");
    if (pattern.find('*') == std::string::npos) {
      std::size_t model_total = 0;
      const std::vector<std::uint32_t> model_counts = model.letters(pattern, wanted, model_total);
      if (lexfind_letters(list, pattern.data(), pattern.size(), query, results, nullptr) !=
          LEXFIND_OK)
        differs(pattern, "the letters' status");
      const std::uint32_t* counts = nullptr;
      std::size_t positions = 0;
      std::size_t total = 0;
      lexfind_results_letters(results, &counts, &positions, &total);
      if (total != model_total) differs(pattern, "the letters' total");
      if (total != 0 && std::vector<std::uint32_t>(counts, counts + positions * 26) != model_counts)
        differs(pattern, "the letter counts");
    }
  }
  check_by_name(bytes, pattern, wanted, scored, fold_case, fault, expected, model);

  lexfind_results_free(results);
  lexfind_lines_free(excluded);
  lexfind_query_free(query);
  lexfind_list_close(list);
  return 0;
}
