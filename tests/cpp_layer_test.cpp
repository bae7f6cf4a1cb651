// The C++ layer, include/lexfind.hpp, linked against lexfind_api as a program that uses it is:
// its words against the example table and against what the C interface itself lists for the
// same handle, its failures as the standard exceptions and codes it promises, and the lifetimes
// of what it owns and hands out. Built with -Wold-style-cast -Werror, which lexfind_api.h and
// lexfind.hpp must pass in a program's own build.
#include "lexfind.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "find_cases.h"
#include "temp_file.h"

#ifndef LEXFIND_SAMPLE_WORDS
#error "LEXFIND_SAMPLE_WORDS names data/words-sample.txt"
#endif

namespace {

using lexfind_test::lines;
using lexfind_test::TempFile;
using lexfind_test::WORDS;

std::vector<std::string> strings(const lexfind::results& found) {
  return std::vector<std::string>(found.begin(), found.end());
}

// What the C interface lists for `pattern` (all of its bytes) from the same list handle, read one
// word at a time with each word's length, and each word's line.
struct CListing {
  std::vector<std::string> words;
  std::vector<std::uint32_t> lines;
};
CListing c_find(const lexfind_list* list, std::string_view pattern) {
  CListing listing;
  lexfind_results* results = nullptr;
  if (lexfind_results_create(&results) != LEXFIND_OK) return {{"(create failed)"}, {}};
  if (lexfind_find(list, pattern.data(), pattern.size(), results) == LEXFIND_OK) {
    for (std::size_t i = 0; i < lexfind_results_count(results); ++i) {
      std::size_t length = 0;
      const char* word = lexfind_results_word(results, i, &length);
      listing.words.emplace_back(word, length);
    }
    const std::uint32_t* line_of = nullptr;
    std::size_t count = 0;
    if (lexfind_results_lines(results, &line_of, &count) == LEXFIND_OK) {
      listing.lines.assign(line_of, line_of + count);
    }
  } else {
    listing.words = {"(find failed)"};
  }
  lexfind_results_free(results);
  return listing;
}

TEST(CppLayer, ExampleTable) {
  const lexfind::word_list list = lexfind::word_list::from_bytes(lines(WORDS));
  EXPECT_EQ(list.size(), WORDS.size());
  lexfind::results found;  // one object for every pattern: each search replaces the last
  for (const lexfind_test::FindCase& c : lexfind_test::FIND_CASES) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(list.find(c.pattern), c.expected);
    EXPECT_EQ(list.count(c.pattern), c.expected.size());
    list.find(c.pattern, found);
    ASSERT_EQ(found.size(), c.expected.size());
    EXPECT_EQ(found.empty(), c.expected.empty());
    EXPECT_EQ(strings(found), c.expected);
    const lexfind::line_numbers line_of = found.lines();
    ASSERT_EQ(line_of.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i], c.expected[i]);
      EXPECT_EQ(found.at(i), c.expected[i]);
      EXPECT_EQ(found.begin()[static_cast<std::ptrdiff_t>(i)], c.expected[i]);
      EXPECT_EQ(WORDS.at(line_of[i]), c.expected[i]);
    }
    EXPECT_EQ(found.end() - found.begin(), static_cast<std::ptrdiff_t>(c.expected.size()));
    EXPECT_THROW(found.at(found.size()), std::out_of_range);
    EXPECT_EQ(found[found.size()], std::string_view());  // past the end: empty, not a wild read
  }
}

// Every form of pattern, and patterns with many results and with none.
const char* const SAMPLE_PATTERNS[] = {
    "house", "c%t",   "wor%%", "inter*", "*ing",  "*ness", "*tion*", "*a*",   "*", "%%%%%",
    "qzxjv", "ca*",   "*an*",  "**",     "%",     "%%a%%", "b%%%%*", "%%a%*", "",  "*%t",
    "a*e",   "%r%%s", "Cat",   "*s",     "*ism*", "s*",    "%%%",    "*e%",
};

TEST(CppLayer, SampleListAsTheCInterfaceListsIt) {
  const lexfind::word_list list = lexfind::word_list::open(std::string(LEXFIND_SAMPLE_WORDS));
  ASSERT_GT(list.size(), 1000u);
  lexfind::results found;
  for (const char* pattern : SAMPLE_PATTERNS) {
    SCOPED_TRACE(pattern);
    const CListing expected = c_find(list.get(), pattern);
    EXPECT_EQ(list.find(pattern), expected.words);
    EXPECT_EQ(list.count(pattern), expected.words.size());
    list.find(pattern, found);
    EXPECT_EQ(strings(found), expected.words);
    const lexfind::line_numbers line_of = found.lines();
    EXPECT_EQ(std::vector<std::uint32_t>(line_of.begin(), line_of.end()), expected.lines);
  }
  // The list the const char* overload opens is the same.
  const lexfind::word_list again = lexfind::word_list::open(LEXFIND_SAMPLE_WORDS);
  EXPECT_EQ(again.size(), list.size());
  EXPECT_EQ(again.find("*ing"), list.find("*ing"));
}

TEST(CppLayer, BytesAndTheirFileGiveTheSameList) {
  // CR bytes dropped, a NUL byte kept inside a word, the bytes after the last LF not a word.
  const std::string bytes("cat\r\nca\0t\nCats\n\nbanana\r\ncart\ntail", 30);
  const TempFile file(bytes);
  const lexfind::word_list from_file = lexfind::word_list::open(file.path());
  const lexfind::word_list from_bytes = lexfind::word_list::from_bytes(bytes);
  EXPECT_EQ(from_file.size(), 6u);
  EXPECT_EQ(from_bytes.size(), 6u);
  for (const char* pattern : {"*", "c%t", "*a*", "ca*", "*t"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(from_bytes.find(pattern), from_file.find(pattern));
  }
  // A word's view counts its own NUL byte.
  lexfind::results found;
  from_bytes.find("c%t", found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1], std::string_view("ca\0t", 4));
  EXPECT_EQ(from_bytes.find("c%t"), (std::vector<std::string>{"cat", std::string("ca\0t", 4)}));

  const lexfind::word_list empty = lexfind::word_list::from_bytes(std::string_view());
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_TRUE(empty.find("*").empty());
  std::error_code error = lexfind::status::read;  // cleared by a call that succeeds
  const lexfind::word_list small = lexfind::word_list::from_bytes("cot\n", error);
  EXPECT_FALSE(error);
  EXPECT_EQ(small.find("c%t", error), std::vector<std::string>{"cot"});
  EXPECT_FALSE(error);
}

// A pattern goes over with its length: a NUL byte is one of its bytes, which the search
// ignores, and not its end. Each pattern lists what the one written without its NUL bytes lists,
// which is not what the bytes before its first NUL list.
struct NulCase {
  std::string_view pattern;
  const char* same_as;
};
const NulCase NUL_CASES[] = {
    {std::string_view("c\0%t", 4), "c%t"},
    {std::string_view("ca\0*", 4), "ca*"},
    {std::string_view("*a\0t", 4), "*at"},
    {std::string_view("\0\0", 2), ""},
};

TEST(CppLayer, NulBytesInPatterns) {
  const lexfind::word_list list = lexfind::word_list::from_bytes(lines(WORDS));
  lexfind::results found;
  for (const NulCase& c : NUL_CASES) {
    SCOPED_TRACE(c.same_as);
    const std::vector<std::string> expected = list.find(c.same_as);
    EXPECT_EQ(list.find(c.pattern), expected);
    EXPECT_EQ(list.count(c.pattern), expected.size());
    list.find(c.pattern, found);
    EXPECT_EQ(strings(found), expected);
    EXPECT_EQ(list.find(c.pattern), c_find(list.get(), c.pattern).words);
  }
  EXPECT_FALSE(list.find("c%t").empty());
  EXPECT_TRUE(list.find("c").empty());  // what "c\0%t" would list if the NUL ended it
  // Which is what the C interface lists when told the pattern ends at its NUL.
  std::size_t counted = 99;
  ASSERT_EQ(lexfind_count(list.get(), "c\0%t", LEXFIND_NUL_TERMINATED, &counted), LEXFIND_OK);
  EXPECT_EQ(counted, 0u);
  static_assert(LEXFIND_NUL_TERMINATED == static_cast<std::size_t>(-1), "the largest size_t");
  // And a view's length ends a pattern whose bytes run on.
  EXPECT_EQ(list.find(std::string_view("c%tXYZ", 3)), list.find("c%t"));
  EXPECT_EQ(list.count(std::string_view("ca*", 2)), list.count("ca"));
}

// Opens that fail: the status in lexfind's category, thrown as std::system_error, or set in the
// code of the overload that throws nothing.
struct FailedOpen {
  const char* path;
  lexfind::status status;
  std::errc condition;
};
const FailedOpen FAILED_OPENS[] = {
    {"lexfind-no-such-folder/words.txt", lexfind::status::not_found,
     std::errc::no_such_file_or_directory},
    {".", lexfind::status::directory, std::errc::is_a_directory},
};

TEST(CppLayer, FailedOpensSayWhy) {
  for (const FailedOpen& c : FAILED_OPENS) {
    SCOPED_TRACE(c.path);
    try {
      lexfind::word_list::open(std::string(c.path));
      ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code(), c.status);
      EXPECT_EQ(&e.code().category(), &lexfind::status_category());
      EXPECT_EQ(e.code().value(), static_cast<int>(c.status));
      EXPECT_EQ(e.code(), c.condition);
      EXPECT_EQ(e.code().message(), lexfind_status_text(static_cast<int>(c.status)));
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
    }
    EXPECT_THROW(lexfind::word_list::open(c.path), std::system_error);

    std::error_code error;
    const lexfind::word_list list = lexfind::word_list::open(c.path, error);
    EXPECT_EQ(error, c.status);
    EXPECT_EQ(error, c.condition);
    EXPECT_FALSE(list);
    EXPECT_EQ(list.get(), nullptr);
    error.clear();
    const lexfind::word_list same = lexfind::word_list::open(std::string(c.path), error);
    EXPECT_EQ(error, c.status);
    EXPECT_FALSE(same);
  }
  // Paths that name no file at all: NULL, and a string with a NUL byte inside, which would
  // otherwise open the file its first bytes name.
  const TempFile file("cat\n");
  const std::string cut = file.path() + std::string("\0.other", 7);
  EXPECT_THROW(lexfind::word_list::open(cut), std::invalid_argument);
  EXPECT_THROW(lexfind::word_list::open(static_cast<const char*>(nullptr)), std::invalid_argument);
  std::error_code error;
  EXPECT_FALSE(lexfind::word_list::open(cut, error));
  EXPECT_EQ(error, lexfind::status::argument);
  EXPECT_EQ(error, std::errc::invalid_argument);
  error.clear();
  EXPECT_FALSE(lexfind::word_list::open(static_cast<const char*>(nullptr), error));
  EXPECT_EQ(error, lexfind::status::argument);
  EXPECT_TRUE(lexfind::word_list::open(file.path(), error));
  EXPECT_FALSE(error);
}

TEST(CppLayer, TheCategoryIsTheStatusTexts) {
  const std::error_category& category = lexfind::status_category();
  EXPECT_STREQ(category.name(), "lexfind");
  for (int value = LEXFIND_OK; value <= LEXFIND_ERROR_MEMORY + 1; ++value) {
    SCOPED_TRACE(value);
    EXPECT_EQ(category.message(value), lexfind_status_text(value));
  }
  const std::pair<lexfind::status, std::errc> conditions[] = {
      {lexfind::status::argument, std::errc::invalid_argument},
      {lexfind::status::not_found, std::errc::no_such_file_or_directory},
      {lexfind::status::access, std::errc::permission_denied},
      {lexfind::status::directory, std::errc::is_a_directory},
      {lexfind::status::read, std::errc::io_error},
      {lexfind::status::too_large, std::errc::file_too_large},
      {lexfind::status::memory, std::errc::not_enough_memory},
  };
  for (const auto& [status, condition] : conditions) {
    SCOPED_TRACE(static_cast<int>(status));
    const std::error_code code = status;
    EXPECT_EQ(code, condition);
    EXPECT_EQ(code.value(), static_cast<int>(status));
    EXPECT_TRUE(code);
  }
  EXPECT_FALSE(std::error_code(lexfind::status::ok));
}

// Memory cannot be made to run out from here: the statuses that stand for an exception of
// their own are thrown as such.
TEST(CppLayer, StatusesThrownAsTheStandardExceptions) {
  EXPECT_THROW(lexfind::detail::throw_status(LEXFIND_ERROR_MEMORY, "x"), std::bad_alloc);
  EXPECT_THROW(lexfind::detail::throw_status(LEXFIND_ERROR_ARGUMENT, "x"), std::invalid_argument);
  for (int value : {LEXFIND_ERROR_NOT_FOUND, LEXFIND_ERROR_ACCESS, LEXFIND_ERROR_DIRECTORY,
                    LEXFIND_ERROR_READ, LEXFIND_ERROR_TOO_LARGE}) {
    SCOPED_TRACE(value);
    try {
      lexfind::detail::throw_status(value, "x");
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), value);
      EXPECT_EQ(&e.code().category(), &lexfind::status_category());
    }
  }
}

TEST(CppLayer, MovedFromObjectsAreEmpty) {
  lexfind::word_list list = lexfind::word_list::from_bytes("cat\ncot\n");
  lexfind_list* const handle = list.get();
  lexfind::word_list moved(std::move(list));
  EXPECT_EQ(moved.get(), handle);
  EXPECT_EQ(moved.find("c%t"), (std::vector<std::string>{"cat", "cot"}));
  // The moved-from list holds nothing and refuses searches as an invalid argument.
  EXPECT_EQ(list.get(), nullptr);  // NOLINT(bugprone-use-after-move): what is checked
  EXPECT_FALSE(list);
  EXPECT_EQ(list.size(), 0u);
  EXPECT_THROW(list.find("c%t"), std::invalid_argument);
  EXPECT_THROW(list.count("c%t"), std::invalid_argument);
  lexfind::results found;
  EXPECT_THROW(list.find("c%t", found), std::invalid_argument);
  EXPECT_EQ(found.get(), nullptr);  // refused before a handle was made for it
  std::error_code error;
  EXPECT_TRUE(list.find("c%t", error).empty());
  EXPECT_EQ(error, lexfind::status::argument);
  error.clear();
  EXPECT_EQ(list.count("c%t", error), 0u);
  EXPECT_EQ(error, lexfind::status::argument);
  error.clear();
  list.find("c%t", found, error);
  EXPECT_EQ(error, lexfind::status::argument);
  // Assigned to, it holds the new list; the one it is assigned over is closed.
  list = lexfind::word_list::from_bytes("dog\n");
  EXPECT_EQ(list.find("d*"), std::vector<std::string>{"dog"});
  moved = std::move(list);
  EXPECT_EQ(moved.find("d*"), std::vector<std::string>{"dog"});
  EXPECT_FALSE(list);  // NOLINT(bugprone-use-after-move)

  // A results object moves its words along: the views taken before stay valid.
  moved.find("d%g", found);
  ASSERT_NE(found.get(), nullptr);
  const std::string_view word = found[0];
  lexfind::results taken(std::move(found));
  EXPECT_EQ(found.get(), nullptr);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(found.size(), 0u);
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(found.begin() == found.end());
  EXPECT_TRUE(found.lines().empty());
  EXPECT_EQ(word, "dog");
  EXPECT_EQ(word.data(), taken[0].data());
  // Searched into again, the moved-from results object makes a handle of its own.
  moved.find("*", found);
  EXPECT_NE(found.get(), nullptr);
  EXPECT_NE(found.get(), taken.get());
  EXPECT_EQ(strings(found), std::vector<std::string>{"dog"});
  taken = std::move(found);
  EXPECT_EQ(strings(taken), std::vector<std::string>{"dog"});
  swap(taken, found);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(strings(found), std::vector<std::string>{"dog"});
}

TEST(CppLayer, ResultsObjectsAreReused) {
  const lexfind::word_list list = lexfind::word_list::from_bytes(lines(WORDS));
  lexfind::results found;
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(found.get(), nullptr);  // nothing allocated before the first search
  list.find("*a*", found);
  lexfind_results* const handle = found.get();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(found.size(), 11u);
  list.find("c%t", found);
  EXPECT_EQ(found.get(), handle);  // the same object, refilled
  EXPECT_EQ(strings(found), (std::vector<std::string>{"cat", "cat", "ca-t"}));
  list.find("qqq", found);
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(found.begin() == found.end());
  // A search that fails leaves the earlier words in place.
  list.find("*s", found);
  const lexfind::word_list none;
  std::error_code error;
  none.find("c%t", found, error);
  EXPECT_EQ(error, lexfind::status::argument);
  EXPECT_EQ(strings(found), std::vector<std::string>{"Cats"});
  // The C interface fills the same object.
  ASSERT_EQ(lexfind_find(list.get(), "ca*", 3, found.get()), LEXFIND_OK);
  EXPECT_EQ(strings(found), (std::vector<std::string>{"cat", "cat", "ca-t", "cart"}));
}

TEST(CppLayer, ViewsOutliveTheirList) {
  lexfind::results found;
  std::vector<std::string_view> views;
  std::vector<std::string> copies;
  lexfind::line_numbers line_of;
  std::vector<std::uint32_t> line_copies;
  {
    const lexfind::word_list list = lexfind::word_list::open(std::string(LEXFIND_SAMPLE_WORDS));
    list.find("*ing", found);
    views.assign(found.begin(), found.end());
    copies = list.find("*ing");
    line_of = found.lines();
    line_copies.assign(line_of.begin(), line_of.end());
    ASSERT_FALSE(views.empty());
  }  // the list is closed here: what the results object holds is its own
  EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), copies);
  EXPECT_EQ(std::vector<std::uint32_t>(line_of.begin(), line_of.end()), line_copies);
  ASSERT_EQ(found.size(), views.size());
  for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(found[i].data(), views[i].data());
}

}  // namespace
