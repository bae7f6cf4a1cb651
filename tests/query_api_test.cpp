// The handle-based library's scored lists and queries, driven as a binding drives them: loaded by
// name, every function bound by name. Statuses and their outputs (the line without a score, the
// byte of a pattern's fault), scores read back, lines left out and changed between searches, the
// letters that fit as the arrays a binding reads, and threads that make a list's rows for the
// richer syntax at the same time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lexfind_api.h"
#include "tests/host_library.h"
#include "tests/temp_file.h"
#include "tests/test_threads.h"

#ifndef LEXFIND_API_LIBRARY_PATH
#error "LEXFIND_API_LIBRARY_PATH names the built handle-based library"
#endif

namespace {

// The pointer types come from the declarations in lexfind_api.h, so a changed signature shows up
// at the calls in these tests, while decltype itself does not call the functions. Every pointer is
// null until open() has bound it.
struct QueryApi : lexfind_test::SharedLibrary {
  decltype(&::lexfind_list_open_with) open_with = nullptr;
  decltype(&::lexfind_list_from_bytes_with) from_bytes_with = nullptr;
  decltype(&::lexfind_list_has_scores) has_scores = nullptr;
  decltype(&::lexfind_list_score) score = nullptr;
  decltype(&::lexfind_list_close) close_list = nullptr;
  decltype(&::lexfind_query_create) query_create = nullptr;
  decltype(&::lexfind_query_free) query_free = nullptr;
  decltype(&::lexfind_query_set_syntax) set_syntax = nullptr;
  decltype(&::lexfind_query_set_order) set_order = nullptr;
  decltype(&::lexfind_query_set_min_score) set_min_score = nullptr;
  decltype(&::lexfind_query_set_limit) set_limit = nullptr;
  decltype(&::lexfind_query_set_excluded) set_excluded = nullptr;
  decltype(&::lexfind_lines_create) lines_create = nullptr;
  decltype(&::lexfind_lines_free) lines_free = nullptr;
  decltype(&::lexfind_lines_add) lines_add = nullptr;
  decltype(&::lexfind_lines_remove) lines_remove = nullptr;
  decltype(&::lexfind_lines_clear) lines_clear = nullptr;
  decltype(&::lexfind_lines_count) lines_count = nullptr;
  decltype(&::lexfind_search) search = nullptr;
  decltype(&::lexfind_find) find = nullptr;
  decltype(&::lexfind_count) count = nullptr;
  decltype(&::lexfind_search_count) search_count = nullptr;
  decltype(&::lexfind_letters) letters = nullptr;
  decltype(&::lexfind_results_letters) results_letters = nullptr;
  decltype(&::lexfind_results_scores) results_scores = nullptr;
  decltype(&::lexfind_results_create) results_create = nullptr;
  decltype(&::lexfind_results_free) results_free = nullptr;
  decltype(&::lexfind_results_count) results_count = nullptr;
  decltype(&::lexfind_results_word) results_word = nullptr;
  decltype(&::lexfind_results_lines) results_lines = nullptr;

  // Stops at the first name that does not resolve and returns true only when all are bound. The
  // compiler can't check the quoted names, so a new function needs its member, its bind and the
  // matching name.
  bool open(const std::string& path) {
    return load(path) && bind(open_with, "lexfind_list_open_with") &&
           bind(from_bytes_with, "lexfind_list_from_bytes_with") &&
           bind(has_scores, "lexfind_list_has_scores") && bind(score, "lexfind_list_score") &&
           bind(close_list, "lexfind_list_close") && bind(query_create, "lexfind_query_create") &&
           bind(query_free, "lexfind_query_free") && bind(set_syntax, "lexfind_query_set_syntax") &&
           bind(set_order, "lexfind_query_set_order") &&
           bind(set_min_score, "lexfind_query_set_min_score") &&
           bind(set_limit, "lexfind_query_set_limit") &&
           bind(set_excluded, "lexfind_query_set_excluded") &&
           bind(lines_create, "lexfind_lines_create") && bind(lines_free, "lexfind_lines_free") &&
           bind(lines_add, "lexfind_lines_add") && bind(lines_remove, "lexfind_lines_remove") &&
           bind(lines_clear, "lexfind_lines_clear") && bind(lines_count, "lexfind_lines_count") &&
           bind(search, "lexfind_search") && bind(search_count, "lexfind_search_count") &&
           bind(find, "lexfind_find") && bind(count, "lexfind_count") &&
           bind(letters, "lexfind_letters") && bind(results_letters, "lexfind_results_letters") &&
           bind(results_scores, "lexfind_results_scores") &&
           bind(results_create, "lexfind_results_create") &&
           bind(results_free, "lexfind_results_free") &&
           bind(results_count, "lexfind_results_count") &&
           bind(results_word, "lexfind_results_word") &&
           bind(results_lines, "lexfind_results_lines");
  }
};

// The tests rely on the line numbers, counted from 0: cat is 0, cot 2, cut 3, dog 9, and 10 is the
// first past the end. CAT and Cats tell folded case from kept case, 3d starts with a byte that is
// not a letter, cut has the one negative score, and cat, act and dog tie at 50.
const char SCORED[] =
    "cat;50\nCAT;20\ncot;70\ncut;-5\nact;50\ncoat;60\nCats;40\n3d;10\nscat;30\ndog;50\n";

// Gives each test its own results, query and lines handles. Query settings last from one search to
// the next within a test, so the order of its statements matters.
class QueryApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(api.open(LEXFIND_API_LIBRARY_PATH)) << api.error();
    ASSERT_EQ(api.results_create(&results), LEXFIND_OK);
    ASSERT_EQ(api.query_create(&query), LEXFIND_OK);
    ASSERT_EQ(api.lines_create(&lines), LEXFIND_OK);
  }
  // The query goes before the lines handle, which it may still refer to after set_excluded.
  void TearDown() override {
    api.results_free(results);
    api.query_free(query);
    api.lines_free(lines);
    for (lexfind_list* list : lists) api.close_list(list);
  }

  // The fixture owns the list and closes it in TearDown, so callers must not. They may pass a
  // temporary string that is gone by the next statement, so the tests also depend on the list not
  // needing these bytes after the call.
  lexfind_list* open(const std::string& bytes, unsigned options, int separator = ';') {
    lexfind_list* list = nullptr;
    std::size_t line = 0;
    EXPECT_EQ(api.from_bytes_with(bytes.data(), bytes.size(), options, separator, 0, &list, &line),
              LEXFIND_OK);
    lists.push_back(list);
    return list;
  }

  // Copies the words out of the shared results handle, so a vector taken earlier still holds after
  // the next search.
  std::vector<std::string> words() const {
    std::vector<std::string> found;
    for (std::size_t k = 0; k < api.results_count(results); ++k)
      found.push_back(api.results_word(results, k, nullptr));
    return found;
  }

  std::vector<std::int32_t> scores() const {
    const std::int32_t* array = nullptr;
    std::size_t count = 0;
    EXPECT_EQ(api.results_scores(results, &array, &count), LEXFIND_OK);
    return std::vector<std::int32_t>(array, array + count);
  }

  // Searches with the fixture's query. A refusal comes back as a single string such as "status 9",
  // so a test compares it just like a list of words. where starts at 99 to show that a successful
  // search sets it to 0.
  std::vector<std::string> search(const lexfind_list* list, const char* pattern) {
    std::size_t where = 99;
    const int status = api.search(list, pattern, LEXFIND_NUL_TERMINATED, query, results, &where);
    if (status != LEXFIND_OK) return {"status " + std::to_string(status)};
    EXPECT_EQ(where, 0u);
    return words();
  }

  QueryApi api;
  lexfind_results* results = nullptr;
  lexfind_query* query = nullptr;
  lexfind_lines* lines = nullptr;
  std::vector<lexfind_list*> lists;
};

// The line at fault counts from 1, unlike the line numbers of results: in the second row dog has
// no score and the fault is 2. A letter, a line end or a value outside 0 to 255 is refused as
// separator, but the last row accepts a letter because no scores are read.
TEST_F(QueryApiTest, OpeningScoredListsAndTheirRefusals) {
  struct Case {
    const char* bytes;
    unsigned options;
    int separator;
    int status;
    std::size_t failed_line;
  };
  const Case cases[] = {
      {"cat;1\ndog;2\n", LEXFIND_OPEN_SCORED, ';', LEXFIND_OK, 0},
      {"cat;1\ndog\nemu;3\n", LEXFIND_OPEN_SCORED, ';', LEXFIND_ERROR_SCORE, 2},
      {"cat;1\ndog\n", LEXFIND_OPEN_SCORED | LEXFIND_OPEN_DEFAULT_SCORE, ';', LEXFIND_OK, 0},
      {"cat 1\n", LEXFIND_OPEN_SCORED, ' ', LEXFIND_OK, 0},
      {"cat\t1\n", LEXFIND_OPEN_SCORED, '\t', LEXFIND_OK, 0},
      {"cat;1\n", LEXFIND_OPEN_SCORED, 'a', LEXFIND_ERROR_ARGUMENT, 0},
      {"cat;1\n", LEXFIND_OPEN_SCORED, '\n', LEXFIND_ERROR_ARGUMENT, 0},
      {"cat;1\n", LEXFIND_OPEN_SCORED, '\r', LEXFIND_ERROR_ARGUMENT, 0},
      {"cat;1\n", LEXFIND_OPEN_SCORED, 256, LEXFIND_ERROR_ARGUMENT, 0},
      {"cat;1\n", LEXFIND_OPEN_SCORED, -1, LEXFIND_ERROR_ARGUMENT, 0},
      {"cat;1\n", 8u, ';', LEXFIND_ERROR_ARGUMENT, 0},
      {"cat;1\n", 0, 'a', LEXFIND_OK, 0},  // no scores: the separator plays no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    SCOPED_TRACE(c.separator);
    // list and failed_line start with values that no call should leave, so the checks show that
    // the call wrote both: null on a refusal, and 0 when no line is at fault.
    lexfind_list* list = reinterpret_cast<lexfind_list*>(&api);
    std::size_t failed_line = 99;
    const std::string bytes = c.bytes;
    EXPECT_EQ(api.from_bytes_with(bytes.data(), bytes.size(), c.options, c.separator, 7, &list,
                                  &failed_line),
              c.status);
    EXPECT_EQ(failed_line, c.failed_line);
    EXPECT_EQ(list == nullptr, c.status != LEXFIND_OK);
    api.close_list(list);
  }
  // From a file, the same.
  const lexfind_test::TempFile file("cat;1\n\ndog;2\n");
  // The empty second line has no score, so failed_line must be 2; the missing file then has to set
  // it back to 0.
  lexfind_list* list = nullptr;
  std::size_t failed_line = 0;
  EXPECT_EQ(api.open_with(file.path().c_str(), LEXFIND_OPEN_SCORED, ';', 0, &list, &failed_line),
            LEXFIND_ERROR_SCORE);
  EXPECT_EQ(failed_line, 2u);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(api.open_with("/nonexistent/words", 0, ';', 0, &list, &failed_line),
            LEXFIND_ERROR_NOT_FOUND);
  EXPECT_EQ(failed_line, 0u);
}

TEST_F(QueryApiTest, ScoresOfListsAndResults) {
  const lexfind_list* scored = open(SCORED, LEXFIND_OPEN_SCORED);
  const lexfind_list* plain = open("cat\ndog\n", 0);
  EXPECT_EQ(api.has_scores(scored), 1);
  EXPECT_EQ(api.has_scores(plain), 0);
  EXPECT_EQ(api.has_scores(nullptr), 0);
  std::int32_t score = 0;
  EXPECT_EQ(api.score(scored, 2, &score), LEXFIND_OK);
  EXPECT_EQ(score, 70);
  EXPECT_EQ(api.score(scored, 10, &score), LEXFIND_ERROR_ARGUMENT);
  EXPECT_EQ(api.score(plain, 0, &score), LEXFIND_ERROR_NO_SCORES);

  EXPECT_EQ(search(scored, "c%t"), (std::vector<std::string>{"cat", "cot", "cut"}));
  EXPECT_EQ(scores(), (std::vector<std::int32_t>{50, 70, -5}));
  EXPECT_EQ(search(plain, "c%t"), std::vector<std::string>{"cat"});
  EXPECT_EQ(api.results_scores(results, nullptr, nullptr), LEXFIND_ERROR_NO_SCORES);
  // A minimum score or the order by score asks for scores a list may not have.
  ASSERT_EQ(api.set_min_score(query, 1, 10), LEXFIND_OK);
  EXPECT_EQ(search(plain, "c%t"), std::vector<std::string>{"status 9"});
  EXPECT_EQ(search(scored, "c%t"), (std::vector<std::string>{"cat", "cot"}));
  // The first 0 switches the minimum off rather than setting it to 0: cut is back in the next
  // scored search with -5.
  ASSERT_EQ(api.set_min_score(query, 0, 0), LEXFIND_OK);
  ASSERT_EQ(api.set_order(query, LEXFIND_ORDER_SCORE), LEXFIND_OK);
  EXPECT_EQ(search(plain, "c%t"), std::vector<std::string>{"status 9"});
  // Highest score first. The three words at 50 stay in key order, act, cat, dog, although cat is
  // on an earlier line than act.
  EXPECT_EQ(search(scored, "%%%"), (std::vector<std::string>{"cot", "act", "cat", "dog", "cut"}));
  EXPECT_EQ(scores(), (std::vector<std::int32_t>{70, 50, 50, 50, -5}));
  // The limit cuts after the sorting, as key order would have given act and cat. The count
  // respects it too: 2, not 5.
  ASSERT_EQ(api.set_limit(query, 2), LEXFIND_OK);
  EXPECT_EQ(search(scored, "%%%"), (std::vector<std::string>{"cot", "act"}));
  std::size_t count = 0;
  EXPECT_EQ(api.search_count(scored, "%%%", LEXFIND_NUL_TERMINATED, query, &count, nullptr),
            LEXFIND_OK);
  EXPECT_EQ(count, 2u);
}

TEST_F(QueryApiTest, RicherSyntaxFoldedCaseAndFaults) {
  const lexfind_list* folded = open(SCORED, LEXFIND_OPEN_SCORED | LEXFIND_OPEN_FOLD_CASE);
  const lexfind_list* kept = open(SCORED, LEXFIND_OPEN_SCORED);
  // The first syntax on a list that folds case: A..Z in the pattern are letters too.
  EXPECT_EQ(search(folded, "CAT"), (std::vector<std::string>{"cat", "CAT"}));
  // With case kept, capitals are ignored bytes, so the pattern has no letter left and lists
  // nothing.
  EXPECT_EQ(search(kept, "CAT"), std::vector<std::string>{});
  // So for lexfind_find and lexfind_count, which take no query.
  ASSERT_EQ(api.find(folded, "CaT", 3, results), LEXFIND_OK);
  EXPECT_EQ(words(), (std::vector<std::string>{"cat", "CAT"}));
  std::size_t counted = 0;
  ASSERT_EQ(api.count(folded, "C%T", 3, &counted), LEXFIND_OK);
  EXPECT_EQ(counted, 4u);  // cat, CAT, cot, cut
  // C and T drop out and "%" remains, which asks for whole words of one letter; 3d is none, as its
  // first byte is not a letter.
  ASSERT_EQ(api.count(kept, "C%T", 3, &counted), LEXFIND_OK);
  EXPECT_EQ(counted, 0u);
  ASSERT_EQ(api.set_syntax(query, LEXFIND_SYNTAX_EXTENDED), LEXFIND_OK);
  EXPECT_EQ(search(kept, "c[ao]t"), (std::vector<std::string>{"cat", "cot"}));
  EXPECT_EQ(search(folded, "c[ao]t*"), (std::vector<std::string>{"cat", "CAT", "cot", "Cats"}));
  // This syntax matches a line by its letters wherever they start, so d finds 3d; the first syntax
  // would need a leading star.
  EXPECT_EQ(search(kept, "d"), std::vector<std::string>{"3d"});
  EXPECT_EQ(search(kept, "*at"), (std::vector<std::string>{"cat", "coat", "scat"}));
  struct Fault {
    const char* pattern;
    int status;
    std::size_t offset;
  };
  // Offsets count bytes from 0: the dash of "ca-t" is at 2, the unclosed bracket of "c[ao" at 1,
  // the z that starts the backward range at 1, and the bracket of the set that leaves no letter at
  // 1.
  const Fault faults[] = {{"ca-t", LEXFIND_ERROR_PATTERN_BYTE, 2},
                          {"c[ao", LEXFIND_ERROR_PATTERN_SET, 1},
                          {"[z-a]", LEXFIND_ERROR_PATTERN_RANGE, 1},
                          {"x[^a-z]", LEXFIND_ERROR_PATTERN_EMPTY, 1}};
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.pattern);
    // Puts two known words in results before each fault, so that kept results can be told from
    // cleared ones.
    ASSERT_EQ(search(kept, "%%%%"), (std::vector<std::string>{"coat", "scat"}));
    std::size_t where = 0;
    EXPECT_EQ(api.search(kept, f.pattern, LEXFIND_NUL_TERMINATED, query, results, &where),
              f.status);
    EXPECT_EQ(where, f.offset);
    EXPECT_EQ(words(), (std::vector<std::string>{"coat", "scat"}));  // kept as they were
    // A refused count must leave its output alone, so this 5 has to survive.
    std::size_t count = 5;
    EXPECT_EQ(api.search_count(kept, f.pattern, LEXFIND_NUL_TERMINATED, query, &count, &where),
              f.status);
    EXPECT_EQ(count, 5u);
  }
  ASSERT_EQ(api.set_syntax(query, 2), LEXFIND_ERROR_ARGUMENT);
  ASSERT_EQ(api.set_order(query, 2), LEXFIND_ERROR_ARGUMENT);
}

TEST_F(QueryApiTest, LinesLeftOutChangeBetweenSearches) {
  const lexfind_list* list = open(SCORED, LEXFIND_OPEN_SCORED);
  // The query refers to lines and takes no copy: the changes below reach later searches without
  // another set_excluded.
  ASSERT_EQ(api.set_excluded(query, lines), LEXFIND_OK);
  EXPECT_EQ(search(list, "c%t"), (std::vector<std::string>{"cat", "cot", "cut"}));
  ASSERT_EQ(api.lines_add(lines, 2), LEXFIND_OK);  // cot
  ASSERT_EQ(api.lines_add(lines, 2), LEXFIND_OK);
  ASSERT_EQ(api.lines_add(lines, 1000000), LEXFIND_OK);  // past the list: no matter
  EXPECT_EQ(api.lines_count(lines), 2u);
  EXPECT_EQ(search(list, "c%t"), (std::vector<std::string>{"cat", "cut"}));
  const std::uint32_t* numbers = nullptr;
  std::size_t count = 0;
  ASSERT_EQ(api.results_lines(results, &numbers, &count), LEXFIND_OK);
  EXPECT_EQ(std::vector<std::uint32_t>(numbers, numbers + count),
            (std::vector<std::uint32_t>{0, 3}));
  EXPECT_EQ(api.search_count(list, "c%t", LEXFIND_NUL_TERMINATED, query, &count, nullptr),
            LEXFIND_OK);
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(api.lines_remove(lines, 2), LEXFIND_OK);
  ASSERT_EQ(api.lines_add(lines, 0), LEXFIND_OK);
  // cot is back and cat is out. All five words match at the suffix key t, so they come in line
  // order: 2, 3, 4, 5, 8.
  EXPECT_EQ(search(list, "*t"), (std::vector<std::string>{"cot", "cut", "act", "coat", "scat"}));
  ASSERT_EQ(api.lines_clear(lines), LEXFIND_OK);
  EXPECT_EQ(api.lines_count(lines), 0u);
  EXPECT_EQ(search(list, "c%t"), (std::vector<std::string>{"cat", "cot", "cut"}));
  // Handles of the other kind are refused.
  EXPECT_EQ(api.set_excluded(query, reinterpret_cast<const lexfind_lines*>(query)),
            LEXFIND_ERROR_ARGUMENT);
  EXPECT_EQ(api.lines_add(reinterpret_cast<lexfind_lines*>(query), 1), LEXFIND_ERROR_ARGUMENT);
  EXPECT_EQ(
      api.search(list, "c%t", 3, reinterpret_cast<const lexfind_query*>(lines), results, nullptr),
      LEXFIND_ERROR_ARGUMENT);
  EXPECT_EQ(api.search(list, "c%t", 3, nullptr, results, nullptr), LEXFIND_OK);  // the default
}

// counts is one flat array with 26 entries a position: letter x at position p is at p * 26 + x, so
// the o of cot is at 1 * 26 + 14 = 40.
TEST_F(QueryApiTest, LettersThatFit) {
  const lexfind_list* list = open(SCORED, LEXFIND_OPEN_SCORED);
  ASSERT_EQ(api.set_limit(query, 1), LEXFIND_OK);  // takes no part
  std::size_t where = 0;
  ASSERT_EQ(api.letters(list, "c%t", LEXFIND_NUL_TERMINATED, query, results, &where), LEXFIND_OK);
  const std::uint32_t* counts = nullptr;
  std::size_t positions = 0;
  std::size_t total = 0;
  ASSERT_EQ(api.results_letters(results, &counts, &positions, &total), LEXFIND_OK);
  ASSERT_EQ(positions, 3u);
  // All three words are counted in spite of the limit of 1, yet the handle lists no words after a
  // letters call.
  EXPECT_EQ(total, 3u);
  EXPECT_EQ(api.results_count(results), 0u);
  EXPECT_EQ(counts[0 * 26 + ('c' - 'a')], 3u);
  EXPECT_EQ(counts[1 * 26 + ('a' - 'a')], 1u);
  EXPECT_EQ(counts[1 * 26 + ('o' - 'a')], 1u);
  EXPECT_EQ(counts[1 * 26 + ('u' - 'a')], 1u);
  EXPECT_EQ(counts[2 * 26 + ('t' - 'a')], 3u);
  std::uint32_t sum = 0;
  // Each of the 3 words adds one at each of its 3 positions, which makes 9; a stray count
  // elsewhere would raise the sum.
  for (std::size_t k = 0; k < 26 * 3; ++k) sum += counts[k];
  EXPECT_EQ(sum, 9u);
  // A minimum of 0 that is switched on drops cut at -5. The arrays are fetched again below, since
  // the new call may have replaced them.
  ASSERT_EQ(api.set_min_score(query, 1, 0), LEXFIND_OK);
  ASSERT_EQ(api.letters(list, "c%t", LEXFIND_NUL_TERMINATED, query, results, &where), LEXFIND_OK);
  ASSERT_EQ(api.results_letters(results, &counts, &positions, &total), LEXFIND_OK);
  EXPECT_EQ(total, 2u);
  EXPECT_EQ(counts[1 * 26 + ('u' - 'a')], 0u);
  EXPECT_EQ(api.letters(list, "c%t*", LEXFIND_NUL_TERMINATED, query, results, &where),
            LEXFIND_ERROR_PATTERN_STAR);
  EXPECT_EQ(where, 3u);
  // Another search leaves no letters behind.
  EXPECT_EQ(search(list, "c%t").size(), 1u);
  ASSERT_EQ(api.results_letters(results, &counts, &positions, &total), LEXFIND_OK);
  EXPECT_EQ(positions, 0u);
  EXPECT_EQ(total, 0u);
}

// Threads search a list in the richer syntax for the first time together: one of them makes its
// rows, the others use them or drop their own.
TEST_F(QueryApiTest, ThreadsMakeTheRowsOfTheRicherSyntaxTogether) {
  // The letters depend only on i * 7 modulo 26, so the 4,000 lines hold 26 different words; every
  // third line starts with a dash, which does not stop it from matching in this syntax.
  std::string bytes;
  for (int i = 0; i < 4000; ++i) {
    if (i % 3 == 0) bytes += "-";
    for (int k = 0; k < 5; ++k) bytes += static_cast<char>('a' + (i * 7 + k * 11) % 26);
    bytes += "\n";
  }
  ASSERT_EQ(api.set_syntax(query, LEXFIND_SYNTAX_EXTENDED), LEXFIND_OK);
  // A separate list gives the expected answer, so the lists under test are still unsearched when
  // the threads start. 5 of the 26 words have a vowel second, which makes 769 lines.
  const lexfind_list* reference = open(bytes, 0);
  const std::vector<std::string> expected = search(reference, "%[aeiou]*");
  ASSERT_GT(expected.size(), 100u);
  for (int round = 0; round < 5; ++round) {
    // Each round needs a new list, because the rows are made by the first searches in this syntax
    // and would already be there in a used one.
    const lexfind_list* list = open(bytes, 0);
    constexpr int THREADS = 4;
    // One slot a thread, so no two threads write the same counter.
    int failures[THREADS] = {};
    lexfind_test::run_threads(THREADS, [&](int t) {
      // A search writes into its results handle, so each thread has its own, while the list and
      // the query are shared.
      lexfind_results* own = nullptr;
      if (api.results_create(&own) != LEXFIND_OK) {
        ++failures[t];
        return;
      }
      // The first search may run while another thread makes the rows; the later two check that the
      // list still answers the same afterwards.
      for (int k = 0; k < 3; ++k) {
        if (api.search(list, "%[aeiou]*", LEXFIND_NUL_TERMINATED, query, own, nullptr) !=
                LEXFIND_OK ||
            api.results_count(own) != expected.size())
          ++failures[t];
      }
      api.results_free(own);
    });
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  }
}

}  // namespace
