// The built library driven the way a host drives it: loaded by name, four exports, host values.
// Each test starts from a freshly loaded library.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/find_cases.h"
#include "tests/host_library.h"
#include "tests/temp_file.h"

using lexfind_test::HostLibrary;
using lexfind_test::TempFile;
using lexfind_test::lines;

#ifndef LEXFIND_LIBRARY_PATH
#error "LEXFIND_LIBRARY_PATH names the built library"
#endif

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// GoogleTest builds a new fixture object for each test, so SetUp opens the library anew and the
// destructor of lib unloads it afterwards. When SetUp fails its ASSERT, the test body does not
// run, so no test calls an unbound function.
class HostLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lib.open(LEXFIND_LIBRARY_PATH)) << lib.error(); }

  void load_words(const std::vector<std::string>& words) {
    TempFile file(lines(words));
    ASSERT_EQ(lib.lx_load(file.path().c_str()), 1.0);
  }

  // When lx_find does not answer 1.0 the list holds one line, so a test that expects empty() also
  // proves that the search answered 1.0.
  std::vector<std::string> find_all(const char* pattern) { return lib.find_all(pattern); }

  HostLibrary lib;
};

TEST_F(HostLibraryTest, FreshLibraryIsEmpty) {
  EXPECT_EQ(lib.lx_get_result_count(), 0.0);
  // Position 0 must give a readable empty string, not null, even before the first load or search.
  ASSERT_NE(lib.lx_get_result(0), nullptr);
  EXPECT_STREQ(lib.lx_get_result(0), "");
  EXPECT_TRUE(find_all("*").empty());  // no word list, not even a root
  EXPECT_TRUE(find_all("a").empty());
}

TEST_F(HostLibraryTest, FindTable) {
  load_words(lexfind_test::WORDS);
  // Comparing whole vectors checks order and repeats too, not just which words are found.
  for (const lexfind_test::FindCase& c : lexfind_test::FIND_CASES) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(find_all(c.pattern), c.expected);
  }
}

TEST_F(HostLibraryTest, CrLfWordList) {
  // CR bytes are dropped wherever they stand, so the third line, ca\rt\r, is a second cat. It is
  // listed again because equal lines remain separate words.
  TempFile file("cat\r\nscat\r\nca\rt\r\ntail");
  ASSERT_EQ(lib.lx_load(file.path().c_str()), 1.0);
  EXPECT_EQ(find_all("*at"), (std::vector<std::string>{"cat", "scat", "cat"}));
  EXPECT_TRUE(find_all("tail").empty());  // no LF after it: not a word
}

struct PositionCase {
  double index;
  const char* expected;  // "" for the empty result
};

// Three results: one, six, two (alphabetical within one depth).
const PositionCase POSITION_CASES[] = {
    {0, "one"},        {1, "six"},         {2, "two"},
    {2.9, "two"},      {0.5, "one"},       {3, ""},
    {-1, "one"},       {-0.5, "one"},      {-0.0, "one"},
    {NaN, "one"},      {-INF, "one"},      {1e300, ""},
    {INF, ""},         {4294967294.7, ""}, {4294967295.0, ""},
    {4294967296.0, ""}, {-1e300, "one"},
    {4.9e-324, "one"}, {0.9999999999999999, "one"}, {1.9999999999999998, "six"},
    {-4.9e-324, "one"}, {4294967295.9999995, ""}, {-NaN, "one"},
};

TEST_F(HostLibraryTest, IndexConversion) {
  load_words({"two", "one", "six"});
  ASSERT_EQ(lib.lx_find("%%%"), 1.0);
  ASSERT_EQ(lib.lx_get_result_count(), 3.0);
  // Position 3 is the first past the end; its pointer is what the other out-of-range answers are
  // compared with.
  const char* const empty = lib.lx_get_result(3);
  for (const PositionCase& c : POSITION_CASES) {
    SCOPED_TRACE(c.index);
    const char* result = lib.lx_get_result(c.index);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, c.expected);
    if (c.expected[0] == '\0') {
      EXPECT_EQ(result, empty);  // one and the same empty string
    }
  }
}

TEST_F(HostLibraryTest, EmptyListGivesEmptyStringEverywhere) {
  load_words({"cat"});
  ASSERT_EQ(lib.lx_find("dog"), 1.0);
  const char* const empty = lib.lx_get_result(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  // -1, NaN and -INF mean position 0 when there are results; with none, that position is past the
  // end as well.
  for (double index : {1.0, -1.0, NaN, INF, -INF, 1e300, 4294967295.0}) {
    EXPECT_EQ(lib.lx_get_result(index), empty) << index;
  }
}

TEST_F(HostLibraryTest, SamePositionSamePointer) {
  load_words({"cat", "scat"});
  ASSERT_EQ(lib.lx_find("*at"), 1.0);
  const char* first = lib.lx_get_result(0);
  // Reading position 1 in between matters: one buffer refilled by each call would leave first
  // showing "scat".
  const char* second = lib.lx_get_result(1);
  EXPECT_EQ(lib.lx_get_result(0), first);
  EXPECT_EQ(lib.lx_get_result(1), second);
  EXPECT_STREQ(first, "cat");
  EXPECT_STREQ(second, "scat");
}

// Converting by the current rounding mode would fail under FE_UPWARD: 2.9 would become 3, past the
// end, and 0.9 would become 1, "six".
TEST_F(HostLibraryTest, RoundingModeNeitherUsedNorChanged) {
  load_words({"two", "one", "six"});
  ASSERT_EQ(lib.lx_find("%%%"), 1.0);
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    const char* third = lib.lx_get_result(2.9);
    const char* first = lib.lx_get_result(0.9);
    EXPECT_EQ(std::fegetround(), mode);
    // The mode belongs to the whole thread, so it is put back before the text checks and later
    // tests run. It has to be read first, or the check above would see only this reset.
    std::fesetround(FE_TONEAREST);
    EXPECT_STREQ(third, "two") << mode;
    EXPECT_STREQ(first, "one") << mode;
  }
}

// The results point into the words of the load they were found in: those stay, with their
// bytes, through a load of another list, a failed load and a second successful one, until the
// next lx_find.
TEST_F(HostLibraryTest, ResultsSurviveLaterLoads) {
  load_words({"cat", "scat", "at"});
  // All three words have the key at, so they are listed in file order: cat, scat, at.
  ASSERT_EQ(lib.lx_find("*at"), 1.0);
  std::vector<const char*> held;
  for (double i = 0; i < lib.lx_get_result_count(); ++i) held.push_back(lib.lx_get_result(i));
  ASSERT_EQ(held.size(), 3u);
  const auto expect_held = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(lib.lx_get_result_count(), 3.0);
    const char* texts[] = {"cat", "scat", "at"};
    for (std::size_t i = 0; i < held.size(); ++i) {
      // Equal pointers show that the result list was not rebuilt; the text check below reads
      // through the old pointer to show that its bytes are still there.
      EXPECT_EQ(lib.lx_get_result(static_cast<double>(i)), held[i]);
      EXPECT_STREQ(held[i], texts[i]);
    }
  };
  load_words({"dog"});
  expect_held("a load of another list");
  EXPECT_EQ(lib.lx_load("/nonexistent/lexfind/words.txt"), 0.0);
  expect_held("a failed load");
  load_words({"cow", "scat"});
  expect_held("a second load");
  // This search has to come last, since it replaces the results that held points into.
  EXPECT_EQ(find_all("*"), (std::vector<std::string>{"cow", "scat"}));  // the new list answers now
}

TEST_F(HostLibraryTest, FailedLoadKeepsEarlierWords) {
  load_words({"cat", "dog"});
  EXPECT_EQ(lib.lx_load("/nonexistent/lexfind/words.txt"), 0.0);
  // An empty path and a null one are refused like a missing file, with 0.0 and the list untouched.
  EXPECT_EQ(lib.lx_load(""), 0.0);
  EXPECT_EQ(lib.lx_load(nullptr), 0.0);
  EXPECT_EQ(find_all("*"), (std::vector<std::string>{"cat", "dog"}));
}

TEST_F(HostLibraryTest, NullPatternIsTheEmptyPattern) {
  load_words({"cat"});
  // The results are filled first, so that a count of 0 below shows that the null pattern replaced
  // them.
  ASSERT_EQ(find_all("cat").size(), 1u);
  EXPECT_EQ(lib.lx_find(nullptr), 1.0);
  EXPECT_EQ(lib.lx_get_result_count(), 0.0);
}

TEST_F(HostLibraryTest, SearchThatListsNothingEmptiesResults) {
  load_words({"cat"});
  ASSERT_EQ(find_all("cat").size(), 1u);
  EXPECT_TRUE(find_all("zzz").empty());
  // Position 0 held "cat" a moment ago; a search without matches must not leave it readable there.
  EXPECT_STREQ(lib.lx_get_result(0), "");
}

TEST_F(HostLibraryTest, HostBuffersAreCopied) {
  TempFile file(lines({"cat", "cot"}));
  char* path = strdup(file.path().c_str());
  ASSERT_EQ(lib.lx_load(path), 1.0);
  // Overwriting before freeing makes a kept pointer show up even when the freed memory is not
  // reused.
  std::memset(path, 'x', std::strlen(path));
  std::free(path);
  char* pattern = strdup("c%t");
  ASSERT_EQ(lib.lx_find(pattern), 1.0);
  std::memset(pattern, 'z', std::strlen(pattern));  // "zzz" would list nothing
  std::free(pattern);
  EXPECT_EQ(lib.lx_get_result_count(), 2.0);
  // The % takes letters from a to z, so cat is at position 0 and cot at 1.
  EXPECT_STREQ(lib.lx_get_result(1), "cot");
}

TEST_F(HostLibraryTest, UnloadStartsAgainEmpty) {
  load_words({"cat"});
  ASSERT_EQ(find_all("cat").size(), 1u);
  // After close() the lx_ pointers still hold addresses in the unloaded library; nothing may be
  // called through them until open() binds them again.
  lib.close();
  ASSERT_TRUE(lib.open(LEXFIND_LIBRARY_PATH)) << lib.error();
  EXPECT_EQ(lib.lx_get_result_count(), 0.0);
  EXPECT_TRUE(find_all("*").empty());
}

}  // namespace
