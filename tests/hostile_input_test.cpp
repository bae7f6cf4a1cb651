// Word lists and paths a host should never hand over, handed over through the built library.
// Each load must end with a clear value, in bounded time (ctest's TIMEOUT) and memory, with the
// process alive: 1.0 and the words the loading rules define (checked against the reference
// model), or 0.0 and the earlier word list still in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/host_library.h"
#include "tests/reference_model.h"
#include "tests/sanitizers.h"
#include "tests/temp_file.h"

using lexfind_test::HostLibrary;
using lexfind_test::ReferenceModel;
using lexfind_test::TempFile;
using lexfind_test::lines;

#ifndef LEXFIND_LIBRARY_PATH
#error "LEXFIND_LIBRARY_PATH names the built library"
#endif

namespace {

const std::vector<std::string> EARLIER = {"cat", "dog", "Cats"};
const char* const PATTERNS[] = {"*", "*a*", "%%%*", "*%", "*e", "a*", "*aaaaaaaa", "*ab*"};

std::string random_bytes(std::size_t size, unsigned seed, const std::string& from = "") {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = from.empty() ? static_cast<char>(random() & 0xff) : from[random() % from.size()];
  }
  return bytes;
}

class HostileInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.open(LEXFIND_LIBRARY_PATH)) << lib.error();
    TempFile earlier(lines(EARLIER));
    ASSERT_EQ(lib.lx_load(earlier.path().c_str()), 1.0);
  }

  std::vector<std::string> find_all(const char* pattern) { return lib.find_all(pattern); }

  // The list now loaded answers as the model of `words` does, as the host reads it.
  void expect_words(const std::vector<std::string>& words) {
    const ReferenceModel model(words);
    for (const char* pattern : PATTERNS) {
      std::vector<std::string> expected = model.search(pattern);
      for (std::string& word : expected) word = word.c_str();  // a host string ends at NUL
      EXPECT_EQ(find_all(pattern), expected) << pattern;
    }
  }

  void expect_earlier_words() { expect_words(EARLIER); }

  HostLibrary lib;
};

struct BytesCase {
  const char* name;
  std::string bytes;
};

// Files that load: the loading rules say what their words are.
TEST_F(HostileInputTest, FilesThatLoad) {
  const BytesCase cases[] = {
      {"1 MB of random bytes", random_bytes(1 << 20, 1)},
      {"random bytes, mostly letters and line ends", random_bytes(1 << 18, 2, "abcde\n\r\0-A")},
      {"50 MB with no LF: no words", std::string(50u << 20, 'q')},
      {"a line of 20,000 identical letters", std::string(20000, 'a') + "\n"},
      {"NUL bytes inside and around words", std::string("ca\0t\n\0\0\n\0abc\nab\0\0c\n\0", 19)},
      {"1 MB of NUL bytes and no LF", std::string(1 << 20, '\0')},
      {"a million empty lines", std::string(1000000, '\n')},
      {"a million CR bytes, then one word", std::string(1000000, '\r') + "cat\n"},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.bytes);
    ASSERT_EQ(lib.lx_load(file.path().c_str()), 1.0);
    expect_words(lexfind_test::reference_lines(c.bytes));
  }
}

// 32 copies of each of a, aa, ... up to 1,000 letters (16 MB): every length has rows enough for
// the position index, over up to 1,000 positions that each hold one letter. A record and a
// bitset for each letter of each position once took 250 MB beside the words and the trie; the
// same list with one copy fewer took none.
TEST_F(HostileInputTest, ManyCopiesOfLongWords) {
  std::string bytes;
  for (std::size_t length = 1; length <= 1000; ++length) {
    for (int copy = 0; copy < 32; ++copy) bytes += std::string(length, 'a') + "\n";
  }
  TempFile file(bytes);
  ASSERT_EQ(lib.lx_load(file.path().c_str()), 1.0);
  EXPECT_EQ(find_all("%%%a"), std::vector<std::string>(32, "aaaa"));
  EXPECT_EQ(find_all((std::string(999, '%') + "a").c_str()), std::vector<std::string>(32, std::string(1000, 'a')));
  EXPECT_TRUE(find_all("%b*").empty());
  EXPECT_TRUE(find_all("%%%%a%b").empty());
  ASSERT_EQ(lib.lx_find("%a*"), 1.0);
  EXPECT_EQ(lib.lx_get_result_count(), 32.0 * 999);
}

// A line of a million identical letters has a million keys, half a million letters long on
// average, yet makes only a million nodes: it loads in about the time of its nodes, not of its
// keys' letters, and is listed once wherever its collections follow one another.
TEST_F(HostileInputTest, LineOfAMillionIdenticalLetters) {
  const std::string line(1000000, 'a');
  TempFile file(line + "\ncat\n");
  ASSERT_EQ(lib.lx_load(file.path().c_str()), 1.0);
  const std::vector<std::string> once = {line};
  EXPECT_EQ(find_all("a*"), once);
  EXPECT_EQ(find_all("*a"), once);
  EXPECT_EQ(find_all("*aaa*"), once);
  EXPECT_EQ(find_all("*%"), (std::vector<std::string>{line, "cat"}));
  EXPECT_EQ(find_all("*a*"), (std::vector<std::string>{line, "cat", line}));  // keys a, at, aa...
}

// A line of 8,000,000 letters a after the line a. The load's sizing once forecast the node count
// in floating point from the nodes made over the steps done: one step done (the line a) and the
// millions of nodes of the long line's first key gave a product beyond 2^64, which it converted
// to an integer: undefined (the float-cast-overflow leg reports it) and "invalid" raised in the
// host. The load runs here as under a host that traps invalid operations, division by zero and
// overflow.
TEST_F(HostileInputTest, LineOfEightMillionLettersWithFloatingPointTrapsOn) {
  const std::string line(8000000, 'a');
  TempFile file("a\n" + line + "\n");
  const int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(trapped);
  const double answer = lib.lx_load(file.path().c_str());
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  fedisableexcept(trapped);
  EXPECT_EQ(answer, 1.0);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(find_all("a"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(find_all("aaa*"), (std::vector<std::string>{line}));
}

// Paths that are not word list files, or whose size lies: each gives a clear value. A word list
// must end where its size says; one that gives more bytes, or fewer, is refused.
TEST_F(HostileInputTest, PathsThatLie) {
  struct PathCase {
    const char* path;
    double loaded;  // 1.0: an empty list
  };
  const PathCase cases[] = {
      {"/tmp", 0.0},               // a directory
      {"/proc", 0.0},              // directories that measure 0 bytes
      {"/proc/self", 0.0},
      {"/sys", 0.0},
      {"/dev/zero", 0.0},          // measures 0 bytes, never ends
      {"/proc/self/status", 0.0},  // measures 0 bytes, holds text
      {"/proc/self/mem", 0.0},     // measures 0 bytes, cannot be read from its start
      {"/dev/null", 1.0},          // measures 0 bytes and gives none
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(lib.lx_load(c.path), c.loaded);
    if (c.loaded == 0.0) {
      expect_earlier_words();
    } else {
      expect_words({});
    }
    TempFile earlier(lines(EARLIER));
    ASSERT_EQ(lib.lx_load(earlier.path().c_str()), 1.0);
  }
}

// A file under /sys claims a page and gives a few bytes: the read falls short, so 0.0.
TEST_F(HostileInputTest, SizeThatPromisesMoreThanTheReadGives) {
  const char* path = "/sys/devices/system/cpu/online";
  ASSERT_EQ(access(path, R_OK), 0) << path << " is not readable here";
  EXPECT_EQ(lib.lx_load(path), 0.0);
  expect_earlier_words();
}

// A FIFO measures nothing and cannot be sought: 0.0, with a writer at its other end or without
// one. Opening a FIFO that nobody writes waits for a writer in a plain open; the library must
// not wait. Should it wait all the same, a writer opened after a generous while releases it and
// the test fails, rather than hanging until the test's timeout.
TEST_F(HostileInputTest, Fifo) {
  const std::string path = "/tmp/lexfind-test-fifo-" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  {
    SCOPED_TRACE("with a writer and bytes waiting");
    const int both_ends = open(path.c_str(), O_RDWR);  // on Linux, opens without waiting
    ASSERT_GE(both_ends, 0);
    ASSERT_EQ(write(both_ends, "cat\ndog\n", 8), 8);
    EXPECT_EQ(lib.lx_load(path.c_str()), 0.0);
    close(both_ends);
    expect_earlier_words();
  }
  {
    SCOPED_TRACE("without a writer");
    std::mutex mutex;
    std::condition_variable loaded;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (loaded.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) return;
      released = true;
      const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    });
    const double answer = lib.lx_load(path.c_str());
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    loaded.notify_one();
    watchdog.join();
    EXPECT_FALSE(released) << "lx_load waited for a writer";
    EXPECT_EQ(answer, 0.0);
    expect_earlier_words();
  }
  unlink(path.c_str());
}

// Word indices are 32-bit: a file of 4 GiB or more could hold more lines than they count, and is
// refused before anything is read. The file is sparse: it takes no room on disk.
TEST_F(HostileInputTest, FileOfFourGibibytesOrMore) {
  for (unsigned long long size : {1ull << 32, (1ull << 32) + 1, 1ull << 40}) {
    SCOPED_TRACE(size);
    TempFile file("");
    ASSERT_EQ(truncate(file.path().c_str(), static_cast<off_t>(size)), 0);
    EXPECT_EQ(lib.lx_load(file.path().c_str()), 0.0);
    expect_earlier_words();
  }
}

// Runs `body` in a child process whose address space is limited to `limit` bytes, so that the
// memory budget is small; the child's exit code is the number of the check that failed.
[[maybe_unused]] void in_limited_child(rlim_t limit, const std::function<int()>& body) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    struct rlimit rl = {limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(100);
    _exit(body());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
}

// One line of 100,000 random letters: its keys would need about five billion trie nodes, more
// than 32-bit node indices count and far more than memory holds. With 2 GiB of address space the
// load is refused (0.0), quickly, and the earlier list still answers.
TEST_F(HostileInputTest, LineWhoseTrieCannotFit) {
#ifdef LEXFIND_ASAN
  GTEST_SKIP() << LEXFIND_ASAN_SKIP_REASON;
#else
  TempFile file(random_bytes(100000, 3, "abcdefghijklmnopqrstuvwxyz") + "\n");
  in_limited_child(rlim_t{2} << 30, [&] {
    if (lib.lx_load(file.path().c_str()) != 0.0) return 1;
    if (lib.lx_find("*") != 1.0 || lib.lx_get_result_count() != 2.0) return 2;  // cat, dog
    if (std::string(lib.lx_get_result(1)) != "dog") return 3;
    return 0;
  });
#endif
}

// A file of 3 GiB (sparse) fits the 32-bit sizes but not a budget of 1 GiB of address space:
// refused before its buffer is allocated or a byte is read.
TEST_F(HostileInputTest, FileLargerThanTheBudget) {
#ifdef LEXFIND_ASAN
  GTEST_SKIP() << LEXFIND_ASAN_SKIP_REASON;
#else
  TempFile file("");
  ASSERT_EQ(truncate(file.path().c_str(), off_t{3} << 30), 0);
  in_limited_child(rlim_t{1} << 30, [&] {
    if (lib.lx_load(file.path().c_str()) != 0.0) return 1;
    if (lib.lx_find("*") != 1.0 || lib.lx_get_result_count() != 2.0) return 2;
    return 0;
  });
#endif
}

// Two equal lines of 400,000 letters abab...ab and the pattern *a*: both words are collected one
// after the other at each of 200,000 depths, 400,000 results of 400 KB each. The results point
// into the words, so the search takes a few bytes a result: under 1 GiB of address space it
// answers 1.0 with every result, each one of the two lines.
TEST_F(HostileInputTest, FourHundredThousandResultsOfFourHundredKilobytes) {
#ifdef LEXFIND_ASAN
  GTEST_SKIP() << LEXFIND_ASAN_SKIP_REASON;
#else
  std::string line;
  for (int i = 0; i < 200000; ++i) line += "ab";
  TempFile file(lines({line, line}));
  in_limited_child(rlim_t{1} << 30, [&] {
    if (lib.lx_load(file.path().c_str()) != 1.0) return 1;
    if (lib.lx_find("*a*") != 1.0) return 2;
    if (lib.lx_get_result_count() != 400000.0) return 3;
    const char* first = lib.lx_get_result(0);
    const char* second = lib.lx_get_result(1);
    if (first == second || line != first || line != second) return 4;
    for (double i = 0; i < 400000; ++i) {
      if (lib.lx_get_result(i) != (static_cast<long>(i) % 2 == 0 ? first : second)) return 5;
    }
    return 0;
  });
#endif
}

}  // namespace
