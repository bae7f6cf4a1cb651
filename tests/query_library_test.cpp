// The library lexfind_query driven the way a host that binds DLL functions by name drives it:
// loaded by name, every export bound by name, only doubles and strings passed. Its answers are
// checked against small lists worked out by hand; every call that fails is checked for its value,
// its error text, and for leaving the lists, the sets and both result lists as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/query_library.h"
#include "tests/temp_file.h"

using lexfind_test::QueryLibrary;
using lexfind_test::TempFile;

#ifndef LEXFIND_QUERY_LIBRARY_PATH
#error "LEXFIND_QUERY_LIBRARY_PATH names the built library"
#endif

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
const double TWO_TO_32 = 4294967296.0;

// The scored list of most tests: line, word, score (cut has none, and gets the default, 0).
//   0 cat 50   1 cot 80   2 act 20   3 coat 40   4 dog 10   5 cut 0   6 tact 50
const char* const SCORED = "cat;50\ncot;80\nact;20\ncoat;40\ndog;10\ncut\ntact;50\n";
const char* const SCORED_OPTIONS = "default-score=0";

class QueryLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lib.open(LEXFIND_QUERY_LIBRARY_PATH)) << lib.error(); }

  // A list opened from `text`, or a test failure.
  double open_text(const char* text, const char* options) {
    const double list = lib.lxq_open_text(text, options);
    EXPECT_GE(list, 1.0) << lib.lxq_error();
    return list;
  }

  // The result list as "word/score/line" items, in order, separated by spaces.
  std::string results() const {
    std::string shown;
    for (double i = 0; i < lib.lxq_result_count(); ++i) {
      if (!shown.empty()) shown += ' ';
      shown += std::string(lib.lxq_result(i)) + "/" +
               std::to_string(static_cast<long long>(lib.lxq_result_score(i))) + "/" +
               std::to_string(static_cast<long long>(lib.lxq_result_line(i)));
    }
    return shown;
  }

  // lxq_find, and the result list; "(failed: why)" when it fails.
  std::string find(double list, const char* pattern, const char* options) {
    const double count = lib.lxq_find(list, pattern, options);
    if (count < 0) return std::string("(failed: ") + lib.lxq_error() + ")";
    EXPECT_STREQ(lib.lxq_error(), "");
    EXPECT_EQ(count, lib.lxq_result_count());
    return results();
  }

  // The letter counts as "c3|a1o1u1|t3": each position's letters with their counts.
  std::string letters() const {
    std::string shown;
    for (double position = 0; position < lib.lxq_letter_positions(); ++position) {
      if (position > 0) shown += '|';
      for (char letter = 'a'; letter <= 'z'; ++letter) {
        const char text[2] = {letter, '\0'};
        const double count = lib.lxq_letter_count(position, text);
        if (count != 0) shown += letter + std::to_string(static_cast<long long>(count));
      }
    }
    return shown;
  }

  QueryLibrary lib;
};

struct FindCase {
  const char* pattern;
  const char* options;
  const char* expected;  // as results() shows them
};

// On SCORED; worked out from the order of each syntax (lexfind_api.h).
const FindCase FIND_CASES[] = {
    // The basic syntax: by the letters of the part matched, then alphabetically, then by line.
    {"%%t", "", "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
    {"%%t", nullptr, "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
    {"*at", "basic", "cat/50/0 coat/40/3"},
    {"*a*", "", "cat/50/0 coat/40/3 act/20/2 tact/50/6"},
    {"c?t", "", ""},  // "?" is no letter here: "ct"
    // The order by score, highest first, ties in the syntax's order.
    {"%%t", "by-score", "cot/80/1 cat/50/0 act/20/2 cut/0/5"},
    {"*t", "extended;by-score;limit=3", "cot/80/1 cat/50/0 tact/50/6"},
    // The minimum score keeps the words at it.
    {"%%t", "min-score=50", "cat/50/0 cot/80/1"},
    {"%%t", "min-score=51", "cot/80/1"},
    {"%%t", "min-score=-1", "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
    {"%%t", "min-score=+30;by-score", "cot/80/1 cat/50/0"},
    {"%%t", "min-score=-2147483648", "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
    {"%%t", "min-score=2147483647", ""},
    // The limit: the first of the order.
    {"%%t", "limit=2", "act/20/2 cat/50/0"},
    {"%%t", "by-score;limit=1", "cot/80/1"},
    {"%%t", "limit=0", ""},
    {"%%t", "limit=4294967296", "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
    {"%%t", "limit=99999999999999999999999", "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
    // The richer syntax: whole keys, by length, then alphabetically.
    {"c%t", "extended", "cat/50/0 cot/80/1 cut/0/5"},
    {"c?t", "extended", "cat/50/0 cot/80/1 cut/0/5"},
    {"c*t", "extended", "cat/50/0 cot/80/1 cut/0/5 coat/40/3"},
    {"*t", "extended", "act/20/2 cat/50/0 cot/80/1 cut/0/5 coat/40/3 tact/50/6"},
    {"[ac]%t", "extended", "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
    {"[^c]%t", "extended", "act/20/2"},
    {"c[!a]t", "extended", "cot/80/1 cut/0/5"},
    {"#@#", "extended", "cat/50/0 cot/80/1 cut/0/5 dog/10/4"},
    {"@%%", "extended", "act/20/2"},
    // The layout of the options: blanks, empty items, the last of a repeated item.
    {"%%t", " by-score ; limit = 3 ;; ", "cot/80/1 cat/50/0 act/20/2"},
    {"%%t", "limit=1;limit=3", "act/20/2 cat/50/0 cot/80/1"},
    {"c?t", "extended;basic", ""},
    {"c?t", "basic;extended", "cat/50/0 cot/80/1 cut/0/5"},
    {"%%t", "exclude=never-added", "act/20/2 cat/50/0 cot/80/1 cut/0/5"},
};

TEST_F(QueryLibraryTest, FindTable) {
  const double list = open_text(SCORED, SCORED_OPTIONS);
  for (const FindCase& c : FIND_CASES) {
    SCOPED_TRACE(std::string(c.pattern) + " with " + (c.options ? c.options : "NULL"));
    EXPECT_EQ(find(list, c.pattern, c.options), c.expected);
    const double listed = lib.lxq_result_count();
    // lxq_count counts the same words and leaves the results alone.
    EXPECT_EQ(lib.lxq_count(list, c.pattern, c.options), listed);
    EXPECT_EQ(results(), c.expected);
  }
  EXPECT_STREQ(lib.lxq_error(), "");
}

struct OpenCase {
  const char* bytes;
  const char* options;
  const char* pattern;
  const char* find_options;
  const char* expected;
  bool has_scores;
};

// Each list's options, seen through what a search of it lists.
const OpenCase OPEN_CASES[] = {
    {"cat\t5\nrock;n;roll\t7\n", "separator=tab", "*", "extended", "cat/5/0 rock;n;roll/7/1", true},
    {"cat 5\ndog\n", "separator=space;default-score=-7", "%%%", "", "cat/5/0 dog/-7/1", true},
    {"cat,5\ndog,6\n", "separator=,", "%%%", "by-score", "dog/6/1 cat/5/0", true},
    {"cat;-2147483648\ndog;2147483647\n", "scored", "%%%", "by-score",
     "dog/2147483647/1 cat/-2147483648/0", true},
    // A line whose score is no number is a word of its own, whole, with the default.
    {"cat;50\r\ncot;x\r\n", "scored;default-score=3", "*", "extended", "cat/50/0 cot;x/3/1", true},
    {"Cat\ndog\nCOT\n", "fold-case", "c%t", "", "Cat/0/0 COT/0/2", false},
    {"Cat\ndog\nCOT\n", "fold-case", "C%T", "extended", "Cat/0/0 COT/0/2", false},
    {"Cat\ndog\nCOT\n", "", "c%t", "", "", false},
    {"Cat\ndog\nCOT\n", nullptr, "%t", "extended", "Cat/0/0", false},
    {"cat;50\n", "", "*", "", "cat;50/0/0", false},
    {"", "scored", "*", "", "", true},
};

TEST_F(QueryLibraryTest, OpenTableByTextAndByFile) {
  for (const OpenCase& c : OPEN_CASES) {
    SCOPED_TRACE(std::string(c.bytes) + " with " + (c.options ? c.options : "NULL"));
    TempFile file(c.bytes);
    const double from_text = open_text(c.bytes, c.options);
    const double from_file = lib.lxq_open(file.path().c_str(), c.options);
    ASSERT_GE(from_file, 1.0) << lib.lxq_error();
    for (const double list : {from_text, from_file}) {
      EXPECT_EQ(find(list, c.pattern, c.find_options), c.expected);
      EXPECT_EQ(lib.lxq_has_scores(list), c.has_scores ? 1.0 : 0.0);
      EXPECT_STREQ(lib.lxq_error(), "");
      EXPECT_EQ(lib.lxq_close(list), 1.0);
    }
  }
}

TEST_F(QueryLibraryTest, ListsByNumber) {
  const double scored = open_text(SCORED, SCORED_OPTIONS);
  const double plain = open_text("cat\ndog\n\n", "");
  EXPECT_NE(scored, plain);
  EXPECT_EQ(lib.lxq_size(scored), 7.0);
  EXPECT_EQ(lib.lxq_size(plain), 3.0);  // the empty line is a word
  EXPECT_EQ(lib.lxq_has_scores(scored), 1.0);
  EXPECT_EQ(lib.lxq_has_scores(plain), 0.0);
  EXPECT_STREQ(lib.lxq_error(), "");  // a list without scores is no failure
  const double scores[] = {50, 80, 20, 40, 10, 0, 50};
  for (int line = 0; line < 7; ++line) {
    EXPECT_EQ(lib.lxq_score(scored, line), scores[line]) << line;
    EXPECT_STREQ(lib.lxq_error(), "");
  }
  // Numbers are not used twice: a closed list's number names nothing from then on.
  EXPECT_EQ(lib.lxq_close(plain), 1.0);
  EXPECT_EQ(lib.lxq_close(plain), 0.0);
  EXPECT_EQ(lib.lxq_error(), "no list " + std::to_string(static_cast<long long>(plain)));
  const double next = open_text("cat\n", "");
  EXPECT_GT(next, plain);
  EXPECT_EQ(lib.lxq_size(plain), -1.0);
  EXPECT_EQ(lib.lxq_size(next), 1.0);
  EXPECT_EQ(lib.lxq_size(scored), 7.0);
}

// The one result list outlives its list; its strings stay where they are until the next
// lxq_find that succeeds, whatever else is called between.
TEST_F(QueryLibraryTest, ResultsStayUntilTheNextFindThatSucceeds) {
  const double list = open_text(SCORED, SCORED_OPTIONS);
  const double other = open_text("dog\n", "");
  ASSERT_EQ(lib.lxq_find(list, "c%t", "by-score"), 3.0);
  const char* const first = lib.lxq_result(0);
  EXPECT_STREQ(first, "cot");
  EXPECT_EQ(lib.lxq_find(list, "c[t", "extended"), -1.0);
  EXPECT_EQ(lib.lxq_find(other, "%", "by-score"), -1.0);  // no scores
  EXPECT_EQ(lib.lxq_find(4000000000.0, "%", ""), -1.0);
  EXPECT_EQ(lib.lxq_count(other, "d%g", ""), 1.0);
  EXPECT_EQ(lib.lxq_letters(other, "d%g", ""), 1.0);
  EXPECT_EQ(lib.lxq_close(list), 1.0);
  EXPECT_EQ(lib.lxq_result(0), first);
  EXPECT_EQ(results(), "cot/80/1 cat/50/0 cut/0/5");
  EXPECT_EQ(find(other, "d%g", ""), "dog/0/0");
}

struct LettersCase {
  const char* pattern;
  const char* options;
  double total;
  const char* expected;  // as letters() shows them
};

// On SCORED, lines 0 (cat) and 6 (tact) in the set "used".
const LettersCase LETTERS_CASES[] = {
    {"c%t", "", 3, "c3|a1o1u1|t3"},
    {"c%t", "min-score=30", 2, "c2|a1o1|t2"},
    {"c%t", "exclude=used", 2, "c2|o1u1|t2"},
    {"#@#", "extended", 4, "c3d1|a1o2u1|g1t3"},
    {"%%%%", "", 2, "c1t1|a1o1|a1c1|t2"},
    {"%%%%", "exclude=used", 1, "c1|o1|a1|t1"},
    // The limit and the order take no part.
    {"%%t", "extended;by-score;limit=1", 4, "a1c3|a1c1o1u1|t4"},
    {"z%%", "", 0, "||"},
};

TEST_F(QueryLibraryTest, LettersTable) {
  const double list = open_text(SCORED, SCORED_OPTIONS);
  ASSERT_EQ(lib.lxq_exclude_add("used", 0), 1.0);
  ASSERT_EQ(lib.lxq_exclude_add("used", 6), 1.0);
  ASSERT_EQ(lib.lxq_find(list, "d%g", ""), 1.0);
  for (const LettersCase& c : LETTERS_CASES) {
    SCOPED_TRACE(std::string(c.pattern) + " with " + c.options);
    EXPECT_EQ(lib.lxq_letters(list, c.pattern, c.options), c.total) << lib.lxq_error();
    EXPECT_STREQ(lib.lxq_error(), "");
    EXPECT_EQ(letters(), c.expected);
    EXPECT_EQ(results(), "dog/10/4");  // the result list is the last lxq_find's
  }
  EXPECT_EQ(lib.lxq_exclude_clear("used"), 1.0);
}

struct LetterReadCase {
  double position;
  const char* letter;
  double expected;
};

// After lxq_letters("c%t"): c3 | a1 o1 u1 | t3.
const LetterReadCase LETTER_READ_CASES[] = {
    {0, "c", 3},        {0, "C", 3},    {1, "o", 1},         {1, "U", 1},
    {2, "t", 3},        {2, "a", 0},    {-0.0, "c", 3},      {3, "t", 0},
    {-1, "c", 0},       {0.5, "c", 0},  {2.5, "t", 0},       {NaN, "c", 0},
    {INF, "t", 0},      {-INF, "c", 0}, {TWO_TO_32, "c", 0}, {4294967295.0, "c", 0},
    {4.9e-324, "c", 0}, {0, "", 0},     {0, "cc", 0},        {0, nullptr, 0},
    {0, "1", 0},        {0, "[", 0},    {0, "@", 0},         {0, "`", 0},
    {0, "{", 0},        {0, "\xe3", 0},
};

TEST_F(QueryLibraryTest, LetterCountsReadByPositionAndLetter) {
  EXPECT_EQ(lib.lxq_letter_positions(), 0.0);
  EXPECT_EQ(lib.lxq_letter_count(0, "a"), 0.0);
  const double list = open_text(SCORED, SCORED_OPTIONS);
  ASSERT_EQ(lib.lxq_letters(list, "c%t", ""), 3.0);
  EXPECT_EQ(lib.lxq_letter_positions(), 3.0);
  for (const LetterReadCase& c : LETTER_READ_CASES) {
    SCOPED_TRACE(std::to_string(c.position) + " " + (c.letter ? c.letter : "NULL"));
    EXPECT_EQ(lib.lxq_letter_count(c.position, c.letter), c.expected);
  }
  // A refused pattern leaves the counts as they were; closing the list too.
  EXPECT_EQ(lib.lxq_letters(list, "c*t", "extended"), -1.0);
  EXPECT_EQ(lib.lxq_close(list), 1.0);
  EXPECT_EQ(letters(), "c3|a1o1u1|t3");
}

struct IndexCase {
  double index;
  const char* expected;  // as results() shows one result; "/0/-1" for none
};

// After lxq_find("%%t", "by-score"): cot, cat, act, cut.
const IndexCase INDEX_CASES[] = {
    {0, "cot/80/1"},
    {3, "cut/0/5"},
    {-0.0, "cot/80/1"},
    {2, "act/20/2"},
    {4, "/0/-1"},
    {-1, "/0/-1"},
    {0.5, "/0/-1"},
    {2.9999999999999996, "/0/-1"},
    {NaN, "/0/-1"},
    {-NaN, "/0/-1"},
    {INF, "/0/-1"},
    {-INF, "/0/-1"},
    {1e300, "/0/-1"},
    {TWO_TO_32, "/0/-1"},
    {4294967295.0, "/0/-1"},
    {4.9e-324, "/0/-1"},
    {-4.9e-324, "/0/-1"},
};

TEST_F(QueryLibraryTest, ResultsReadByIndex) {
  const double list = open_text(SCORED, SCORED_OPTIONS);
  ASSERT_EQ(lib.lxq_find(list, "%%t", "by-score"), 4.0);
  const char* const none = lib.lxq_result(4);
  ASSERT_NE(none, nullptr);
  for (const IndexCase& c : INDEX_CASES) {
    SCOPED_TRACE(c.index);
    const char* const word = lib.lxq_result(c.index);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(std::string(word) + "/" +
                  std::to_string(static_cast<long long>(lib.lxq_result_score(c.index))) + "/" +
                  std::to_string(static_cast<long long>(lib.lxq_result_line(c.index))),
              c.expected);
    if (word[0] == '\0') {
      EXPECT_EQ(word, none);  // one and the same empty string
    }
  }
  // The words of a list without scores have none: 0.
  const double plain = open_text("cat\ncot\n", "");
  EXPECT_EQ(find(plain, "c%t", ""), "cat/0/0 cot/0/1");
}

TEST_F(QueryLibraryTest, ExcludedLinesBySetName) {
  const double list = open_text(SCORED, SCORED_OPTIONS);
  const char* const all = "act/20/2 cat/50/0 cot/80/1 cut/0/5";
  EXPECT_EQ(lib.lxq_exclude_count("used"), 0.0);
  EXPECT_EQ(find(list, "%%t", "exclude=used"), all);
  const struct {
    std::function<double()> change;
    double answer;
    double count;
    const char* expected;  // "%%t" with exclude=used after the change
  } steps[] = {
      {[&] { return lib.lxq_exclude_add("used", 0); }, 1, 1, "act/20/2 cot/80/1 cut/0/5"},
      {[&] { return lib.lxq_exclude_add("used", 0); }, 1, 1, "act/20/2 cot/80/1 cut/0/5"},
      {[&] { return lib.lxq_exclude_add("used", 5); }, 1, 2, "act/20/2 cot/80/1"},
      // A line past the end of the list leaves out nothing of it.
      {[&] { return lib.lxq_exclude_add("used", 1000); }, 1, 3, "act/20/2 cot/80/1"},
      {[&] { return lib.lxq_exclude_remove("used", 0); }, 1, 2, "act/20/2 cat/50/0 cot/80/1"},
      {[&] { return lib.lxq_exclude_remove("used", 3); }, 1, 2, "act/20/2 cat/50/0 cot/80/1"},
      {[&] { return lib.lxq_exclude_add("other", 2); }, 1, 2, "act/20/2 cat/50/0 cot/80/1"},
      {[&] { return lib.lxq_exclude_clear("used"); }, 1, 0, all},
      {[&] { return lib.lxq_exclude_remove("never-added", 2); }, 1, 0, all},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.expected);
    EXPECT_EQ(step.change(), step.answer);
    EXPECT_STREQ(lib.lxq_error(), "");
    EXPECT_EQ(lib.lxq_exclude_count("used"), step.count);
    EXPECT_EQ(find(list, "%%t", "exclude=used"), step.expected);
  }
  EXPECT_EQ(find(list, "%%t", "exclude=other"), "cat/50/0 cot/80/1 cut/0/5");
  EXPECT_EQ(lib.lxq_exclude_clear("other"), 1.0);
  EXPECT_EQ(lib.lxq_exclude_clear("other"), 1.0);  // clearing the empty set is no change
}

struct Failure {
  const char* call;
  std::function<double(QueryLibrary&, double scored, double plain)> run;
  double answer;
  std::string error;  // "#" stands for the number of the list `scored`
};

const std::string LONG_NAME(65, 'n');

// Every way a call fails, each with its value and its text. `scored` is SCORED, `plain` a list
// without scores ("cat\ndog\n").
const Failure FAILURES[] = {
    // Opening.
    {"open NULL", [](QueryLibrary& l, double, double) { return l.lxq_open(nullptr, ""); }, 0,
     "no path"},
    {"open a missing file",
     [](QueryLibrary& l, double, double) { return l.lxq_open("lexfind-no-such-file", ""); }, 0,
     "no such file"},
    {"open a folder", [](QueryLibrary& l, double, double) { return l.lxq_open(".", ""); }, 0,
     "is a directory"},
    {"a line without a score",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text(SCORED, "scored"); }, 0,
     "line 6: no score"},
    {"an unknown option",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "scored;bogus"); }, 0,
     "unknown option \"bogus\""},
    {"a find option to open",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "extended"); }, 0,
     "unknown option \"extended\""},
    {"a value for scored",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "scored=1"); }, 0,
     "option \"scored\": takes no value"},
    {"a value for fold-case",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "fold-case="); }, 0,
     "option \"fold-case\": takes no value"},
    {"no separator",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "separator"); }, 0,
     "option \"separator\": needs a value"},
    {"an empty separator",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "separator= "); }, 0,
     "option \"separator\": needs a value"},
    {"a letter for separator",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "separator=a"); }, 0,
     "option \"separator\": \"a\" is not \"tab\", \"space\" or one byte other than a to z"},
    {"two bytes for separator",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "separator=::"); }, 0,
     "option \"separator\": \"::\" is not \"tab\", \"space\" or one byte other than a to z"},
    {"a default score past 2^31 - 1",
     [](QueryLibrary& l, double, double) {
       return l.lxq_open_text("x\n", "default-score=2147483648");
     },
     0,
     "option \"default-score\": \"2147483648\" is not a whole number from -2147483648 to "
     "2147483647"},
    {"a default score below -2^31",
     [](QueryLibrary& l, double, double) {
       return l.lxq_open_text("x\n", "default-score=-2147483649");
     },
     0,
     "option \"default-score\": \"-2147483649\" is not a whole number from -2147483648 to "
     "2147483647"},
    {"a fraction for a default score",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "default-score=1.5"); }, 0,
     "option \"default-score\": \"1.5\" is not a whole number from -2147483648 to 2147483647"},
    {"a sign alone for a default score",
     [](QueryLibrary& l, double, double) { return l.lxq_open_text("x\n", "default-score=-"); }, 0,
     "option \"default-score\": \"-\" is not a whole number from -2147483648 to 2147483647"},
    // Searching: options.
    {"an unknown search option",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%", "sorted"); }, -1,
     "unknown option \"sorted\""},
    {"an open option to a search",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%", "fold-case"); }, -1,
     "unknown option \"fold-case\""},
    {"a value for extended",
     [](QueryLibrary& l, double s, double) { return l.lxq_count(s, "%", "extended=yes"); }, -1,
     "option \"extended\": takes no value"},
    {"a negative limit",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%", "limit=-1"); }, -1,
     "option \"limit\": \"-1\" is not a whole number from 0 up"},
    {"a limit in floating point",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%", "limit=1e3"); }, -1,
     "option \"limit\": \"1e3\" is not a whole number from 0 up"},
    {"no minimum score",
     [](QueryLibrary& l, double s, double) { return l.lxq_letters(s, "%", "min-score="); }, -1,
     "option \"min-score\": needs a value"},
    {"a word for a minimum score",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%", "min-score=high"); }, -1,
     "option \"min-score\": \"high\" is not a whole number from -2147483648 to 2147483647"},
    {"a set name with a space",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%", "exclude=a b"); }, -1,
     "option \"exclude\": \"a b\" is not a set name"},
    {"no set name", [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%", "exclude"); },
     -1, "option \"exclude\": needs a value"},
    // Searching: scores asked of a list without them.
    {"a minimum score without scores",
     [](QueryLibrary& l, double, double p) { return l.lxq_find(p, "%%%", "min-score=0"); }, -1,
     "the list has no scores"},
    {"the order by score without scores",
     [](QueryLibrary& l, double, double p) { return l.lxq_count(p, "%%%", "by-score"); }, -1,
     "the list has no scores"},
    {"letters by minimum score without scores",
     [](QueryLibrary& l, double, double p) { return l.lxq_letters(p, "%%%", "min-score=1"); }, -1,
     "the list has no scores"},
    // Searching: patterns the richer syntax refuses, named by their byte from 1.
    {"a digit", [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "c1t", "extended"); },
     -1, "byte 2: \"1\" means nothing in this syntax"},
    {"a space", [](QueryLibrary& l, double s, double) { return l.lxq_count(s, "c t", "extended"); },
     -1, "byte 2: \"\\x20\" means nothing in this syntax"},
    {"a byte outside ASCII",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "ca\xe9", "extended"); }, -1,
     "byte 3: \"\\xE9\" means nothing in this syntax"},
    {"a set left open",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "ab[c", "extended"); }, -1,
     "byte 3: no \"]\" after \"[\""},
    {"a range backwards",
     [](QueryLibrary& l, double s, double) { return l.lxq_find(s, "%[e-a]", "extended"); }, -1,
     "byte 3: a range that runs backwards"},
    {"a set of no letter",
     [](QueryLibrary& l, double s, double) { return l.lxq_letters(s, "[^a-z]", "extended"); }, -1,
     "byte 1: a set that holds no letter"},
    {"a star in the letters that fit",
     [](QueryLibrary& l, double s, double) { return l.lxq_letters(s, "c*t", "extended"); }, -1,
     "byte 2: \"*\" where the letters that fit take none"},
    {"a leading star in the letters that fit",
     [](QueryLibrary& l, double s, double) { return l.lxq_letters(s, "*at", ""); }, -1,
     "byte 1: \"*\" where the letters that fit take none"},
    // List numbers: whole numbers of open lists only.
    {"list 0", [](QueryLibrary& l, double, double) { return l.lxq_find(0, "%", ""); }, -1,
     "no list 0"},
    {"a list never opened",
     [](QueryLibrary& l, double, double) { return l.lxq_size(4000000000.0); }, -1,
     "no list 4000000000"},
    {"a negative list", [](QueryLibrary& l, double, double) { return l.lxq_count(-1, "%", ""); },
     -1, "not a list number"},
    {"a fraction of a list",
     [](QueryLibrary& l, double s, double) { return l.lxq_letters(s + 0.5, "%", ""); }, -1,
     "not a list number"},
    {"NaN for a list", [](QueryLibrary& l, double, double) { return l.lxq_has_scores(NaN); }, 0,
     "not a list number"},
    {"infinity for a list", [](QueryLibrary& l, double, double) { return l.lxq_close(INF); }, 0,
     "not a list number"},
    {"2^32 for a list", [](QueryLibrary& l, double, double) { return l.lxq_score(TWO_TO_32, 0); },
     0, "not a list number"},
    // Scores of lines.
    {"a score of a list without them",
     [](QueryLibrary& l, double, double p) { return l.lxq_score(p, 0); }, 0,
     "the list has no scores"},
    {"a score past the end", [](QueryLibrary& l, double s, double) { return l.lxq_score(s, 7); }, 0,
     "list # has no line 7"},
    {"a negative line", [](QueryLibrary& l, double s, double) { return l.lxq_score(s, -1); }, 0,
     "not a line number"},
    {"a fraction of a line", [](QueryLibrary& l, double s, double) { return l.lxq_score(s, 0.5); },
     0, "not a line number"},
    // Sets of lines.
    {"a NULL set name",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_add(nullptr, 1); }, 0,
     "no set name"},
    {"an empty set name", [](QueryLibrary& l, double, double) { return l.lxq_exclude_add("", 1); },
     0, "\"\" is not a set name"},
    {"a set name with a semicolon",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_remove("a;b", 1); }, 0,
     "\"a;b\" is not a set name"},
    {"a set name too long",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_clear(LONG_NAME.c_str()); }, 0,
     "\"" + LONG_NAME + "\" is not a set name"},
    {"a set name with a byte outside ASCII",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_count("us\xe9"); }, -1,
     "\"us\xe9\" is not a set name"},
    {"a negative line to exclude",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_add("used", -1); }, 0,
     "not a line number"},
    {"NaN to exclude",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_add("used", NaN); }, 0,
     "not a line number"},
    {"2^32 to exclude",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_add("used", TWO_TO_32); }, 0,
     "not a line number"},
    {"a fraction to take out",
     [](QueryLibrary& l, double, double) { return l.lxq_exclude_remove("used", 0.5); }, 0,
     "not a line number"},
};

TEST_F(QueryLibraryTest, FailuresAnswerWithAValueAndSayWhyChangingNothing) {
  const double scored = open_text(SCORED, SCORED_OPTIONS);
  const double plain = open_text("cat\ndog\n", "");
  ASSERT_EQ(lib.lxq_exclude_add("used", 1), 1.0);
  ASSERT_EQ(lib.lxq_letters(scored, "c%t", ""), 3.0);
  ASSERT_EQ(lib.lxq_find(scored, "c%t", "by-score"), 3.0);
  const std::string found = results();
  const std::string counted = letters();
  for (const Failure& failure : FAILURES) {
    SCOPED_TRACE(failure.call);
    EXPECT_EQ(failure.run(lib, scored, plain), failure.answer);
    std::string expected = failure.error;
    const std::size_t number = expected.find('#');
    if (number != std::string::npos) {
      expected.replace(number, 1, std::to_string(static_cast<long long>(scored)));
    }
    EXPECT_EQ(lib.lxq_error(), expected);
    EXPECT_EQ(results(), found);
    EXPECT_EQ(letters(), counted);
    EXPECT_EQ(lib.lxq_size(scored), 7.0);
    EXPECT_EQ(lib.lxq_size(plain), 2.0);
    EXPECT_EQ(lib.lxq_exclude_count("used"), 1.0);
    // The next call that succeeds empties the text.
    EXPECT_STREQ(lib.lxq_error(), "");
  }
}

// The readers leave the text of the last failure as it is.
TEST_F(QueryLibraryTest, ReadersLeaveTheErrorText) {
  const double list = open_text(SCORED, SCORED_OPTIONS);
  ASSERT_EQ(lib.lxq_find(list, "c%t", ""), 3.0);
  ASSERT_EQ(lib.lxq_letters(list, "c%t", ""), 3.0);
  ASSERT_EQ(lib.lxq_find(list, "c%t", "limit=x"), -1.0);
  const std::string why = lib.lxq_error();
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(lib.lxq_result_count(), 3.0);
  EXPECT_STREQ(lib.lxq_result(0), "cat");
  EXPECT_STREQ(lib.lxq_result(9), "");
  EXPECT_EQ(lib.lxq_result_score(0), 50.0);
  EXPECT_EQ(lib.lxq_result_line(0), 0.0);
  EXPECT_EQ(lib.lxq_letter_positions(), 3.0);
  EXPECT_EQ(lib.lxq_letter_count(0, "c"), 3.0);
  EXPECT_EQ(lib.lxq_error(), why);
}

// A library just loaded holds no list, no result and no failure.
TEST_F(QueryLibraryTest, FreshLibraryIsEmpty) {
  EXPECT_STREQ(lib.lxq_error(), "");
  EXPECT_EQ(lib.lxq_result_count(), 0.0);
  EXPECT_STREQ(lib.lxq_result(0), "");
  EXPECT_EQ(lib.lxq_result_score(0), 0.0);
  EXPECT_EQ(lib.lxq_result_line(0), -1.0);
  EXPECT_EQ(lib.lxq_letter_positions(), 0.0);
  EXPECT_EQ(lib.lxq_size(1), -1.0);
  EXPECT_EQ(lib.lxq_exclude_count("used"), 0.0);
  // An empty list and an empty pattern list nothing, and are no failure.
  const double empty = open_text(nullptr, nullptr);
  EXPECT_EQ(lib.lxq_size(empty), 0.0);
  EXPECT_EQ(find(empty, nullptr, nullptr), "");
  EXPECT_EQ(lib.lxq_letters(empty, nullptr, nullptr), 0.0);
  EXPECT_EQ(lib.lxq_letter_positions(), 0.0);
}

}  // namespace
