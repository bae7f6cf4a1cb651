// Running out of memory at every allocation of a whole lx_load and a whole lx_find, of the
// arrays the handle-based interface makes when first asked for, and of each call of lexfind_query
// that does work.
//
// This binary links the library's code statically and replaces the global operator new, so that
// the Nth allocation from a given moment throws std::bad_alloc, for N = 1, 2, ... until a call
// goes through without reaching its Nth allocation. After each failed call: nothing reached the
// caller, lx_load said 0.0 and the earlier word list still answers, lx_find said 0.0 and the
// results the host holds are the same count, pointers and bytes. Leaks are LeakSanitizer's to
// find in the sanitizer build.
//
// The same replaced operator new tells whether malloc itself ever ran dry: the memory budget
// tests below check that a load too large for memory is refused before that happens. It also
// counts the large allocations, which tells how often a load grows its arrays.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "lexfind.h"
#include "lexfind_api.h"
#include "lexfind_query.h"
#include "tests/reference_model.h"
#include "tests/sanitizers.h"
#include "tests/temp_file.h"

using lexfind_test::TempFile;
using lexfind_test::lines;
using lexfind_test::reference_search;

namespace {

long g_countdown = 0;           // 0: allocations go through; N: the Nth from now fails
bool g_failed = false;          // the countdown struck
bool g_allocator_ran_dry = false;  // malloc itself returned null
long g_large_allocations = 0;  // of 4 KiB or more: arrays, and how often they grew

void* allocate(std::size_t size) {
  if (size >= 4096) ++g_large_allocations;
  if (g_countdown > 0 && --g_countdown == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    g_allocator_ran_dry = true;
    throw std::bad_alloc();
  }
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

// Runs `call` with the Nth allocation failing; says whether the countdown struck.
template <typename Call>
bool with_failing_allocation(long n, double& result, Call call) {
  g_failed = false;
  g_countdown = n;
  bool thrown = false;
  try {
    result = call();
  } catch (...) {
    thrown = true;
  }
  g_countdown = 0;
  EXPECT_FALSE(thrown) << "an exception reached the caller at allocation " << n;
  return g_failed;
}

std::vector<std::string> find_all(const char* pattern) {
  EXPECT_EQ(lx_find(pattern), 1.0) << pattern;
  std::vector<std::string> found;
  const double count = lx_get_result_count();
  for (double i = 0; i < count; ++i) found.push_back(lx_get_result(i));
  return found;
}

const char* const PATTERNS[] = {"*", "*a*", "ca*", "*at", "c%t", "%%%%*", "*%n%*", "banana"};

// Long enough words that strings leave the small-string buffer, repeats, bytes that are not
// letters, and enough suffixes that the node array grows several times.
const std::vector<std::string> NEW_WORDS = {
    "cat", "scat", "at", "cart", "cat", "Cats", "ca-t", "banana", "a", "",
    "antidisestablishmentarianism", "catamaran", "cataract", "Uppercase-start", "zz top",
    "nonsensical", "sensational"};
const std::vector<std::string> OLD_WORDS = {"dog", "god", "good", "dodo"};

TEST(AllocationFailure, EveryAllocationOfLoad) {
  TempFile old_file(lines(OLD_WORDS));
  TempFile new_file(lines(NEW_WORDS));
  ASSERT_EQ(lx_load(old_file.path().c_str()), 1.0);
  std::vector<std::vector<std::string>> old_answers;
  for (const char* pattern : PATTERNS) old_answers.push_back(find_all(pattern));

  long points = 0;
  for (long n = 1;; ++n) {
    double result = -1;
    if (!with_failing_allocation(n, result, [&] { return lx_load(new_file.path().c_str()); })) {
      EXPECT_EQ(result, 1.0) << "the load that met no failure";
      break;
    }
    ++points;
    if (result == 1.0) {
      // The build had another way on and took it (the node array's first estimate did not fit,
      // and it grew from nothing instead): the new list must then be there whole. Back to the
      // old list for the next point.
      for (const char* pattern : PATTERNS) {
        ASSERT_EQ(find_all(pattern), reference_search(NEW_WORDS, pattern)) << "allocation " << n;
      }
      ASSERT_EQ(lx_load(old_file.path().c_str()), 1.0);
      continue;
    }
    ASSERT_EQ(result, 0.0) << "allocation " << n;
    for (std::size_t p = 0; p < std::size(PATTERNS); ++p) {
      ASSERT_EQ(find_all(PATTERNS[p]), old_answers[p]) << "allocation " << n << ", " << PATTERNS[p];
    }
    ASSERT_LT(n, 1000000) << "the load never completes";
  }
  for (const char* pattern : PATTERNS) {
    EXPECT_EQ(find_all(pattern), reference_search(NEW_WORDS, pattern)) << pattern;
  }
  std::cout << "lx_load: " << points << " allocation failure points\n";
  EXPECT_GT(points, 0) << "operator new is not the replaced one";
}

TEST(AllocationFailure, EveryAllocationOfFind) {
  TempFile file(lines(NEW_WORDS));
  ASSERT_EQ(lx_load(file.path().c_str()), 1.0);

  long points = 0;
  for (const char* pattern : PATTERNS) {
    ASSERT_EQ(lx_find("*an*"), 1.0);  // the results the host holds while the search fails
    const double count = lx_get_result_count();
    std::vector<const char*> held;
    std::vector<std::string> held_bytes;
    for (double i = 0; i < count; ++i) {
      held.push_back(lx_get_result(i));
      held_bytes.push_back(held.back());
    }
    ASSERT_FALSE(held.empty());
    for (long n = 1;; ++n) {
      double result = -1;
      if (!with_failing_allocation(n, result, [&] { return lx_find(pattern); })) {
        EXPECT_EQ(result, 1.0);
        EXPECT_EQ(find_all(pattern), reference_search(NEW_WORDS, pattern)) << pattern;
        break;
      }
      ++points;
      ASSERT_EQ(result, 0.0) << pattern << ", allocation " << n;
      ASSERT_EQ(lx_get_result_count(), count) << pattern << ", allocation " << n;
      for (std::size_t i = 0; i < held.size(); ++i) {
        ASSERT_EQ(lx_get_result(static_cast<double>(i)), held[i]) << pattern << ", allocation " << n;
        ASSERT_EQ(std::string(held[i]), held_bytes[i]) << pattern << ", allocation " << n;
      }
      ASSERT_LT(n, 1000000) << "the search never completes";
    }
  }
  std::cout << "lx_find: " << points << " allocation failure points over "
            << std::size(PATTERNS) << " patterns\n";
}

// The node array of a load grows by doubling, however far its first estimate is off. It once grew
// one node at a time, a full copy each, over a load's last steps, when the walks that enter a
// word's keys side by side made every node their steps allowed for: one random word of 64
// letters, with 2,000 nodes, made 15 such copies. A load makes one large allocation or two for
// each of its arrays.
TEST(AllocationCount, NodeArrayGrowsByDoubling) {
  std::mt19937 random(72);
  std::string word(64, 'a');
  for (char& c : word) c = static_cast<char>('a' + random() % 26);
  TempFile file(word + "\n");
  const long before = g_large_allocations;
  ASSERT_EQ(lx_load(file.path().c_str()), 1.0);
  EXPECT_LE(g_large_allocations - before, 12);
}

// Loads a small list, then `hostile`, in a child whose address space is limited to 1 GiB. The
// hostile load must be refused while the allocator still has memory to give (the refusal comes
// before exhaustion, not from it), and the small list must still answer.
void expect_refused_before_allocator_runs_dry(const std::string& hostile_bytes) {
#ifdef LEXFIND_ASAN
  (void)hostile_bytes;
  GTEST_SKIP() << LEXFIND_ASAN_SKIP_REASON;
#else
  TempFile hostile(hostile_bytes);
  TempFile small(lines({"cat", "dog"}));
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Exit codes tell the parent what went wrong.
    const rlim_t limit = rlim_t{1} << 30;
    struct rlimit rl = {limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(10);
    if (lx_load(small.path().c_str()) != 1.0) _exit(11);
    if (lx_load(hostile.path().c_str()) != 0.0) _exit(12);
    if (g_allocator_ran_dry) _exit(13);
    if (lx_find("*") != 1.0 || lx_get_result_count() != 2.0) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: setrlimit failed, 11: small list not loaded, 12: hostile list not refused, "
         "13: the allocator ran dry before the refusal, 14: earlier list lost";
#endif
}

// A line of 100,000 random letters would need about 5 billion trie nodes.
TEST(MemoryBudget, TrieRefusedBeforeTheAllocatorRunsDry) {
  std::mt19937 random(100000);
  std::string line(100000, 'a');
  for (char& c : line) c = static_cast<char>('a' + random() % 26);
  expect_refused_before_allocator_runs_dry(line + "\n");
}

// 150 MB of line ends make 150 million empty words, whose starts alone take 600 MB: more than a
// load may take under 1 GiB.
TEST(MemoryBudget, WordsRefusedBeforeTheAllocatorRunsDry) {
  expect_refused_before_allocator_runs_dry(std::string(150u << 20, '\n'));
}

// 200 MB of lines of 64 letters a make only 64 trie nodes, but 200 million keys: the arrays that
// file each key's entry are more than a load may take under 1 GiB.
TEST(MemoryBudget, KeysRefusedBeforeTheAllocatorRunsDry) {
  const std::string line = std::string(64, 'a') + "\n";
  std::string bytes;
  bytes.reserve(200u << 20);
  while (bytes.size() + line.size() <= (200u << 20)) bytes += line;
  expect_refused_before_allocator_runs_dry(bytes);
}

}  // namespace

TEST(AllocationFailure, ArraysOfTheHandles) {
  const std::string bytes = lines(NEW_WORDS);
  lexfind_list* list = nullptr;
  ASSERT_EQ(lexfind_list_from_bytes(bytes.data(), bytes.size(), &list), LEXFIND_OK);
  for (const char* pattern : PATTERNS) {
    const std::vector<std::string> expected = reference_search(NEW_WORDS, pattern);
    if (expected.empty()) continue;
    // A result object of its own: one that searched before keeps its arrays' memory.
    lexfind_results* results = nullptr;
    ASSERT_EQ(lexfind_results_create(&results), LEXFIND_OK);
    ASSERT_EQ(lexfind_find(list, pattern, LEXFIND_NUL_TERMINATED, results), LEXFIND_OK);
    double status = -1;
    ASSERT_TRUE(with_failing_allocation(1, status, [&]() -> double {
      const char* const* words = nullptr;
      std::size_t count = 0;
      return lexfind_results_words(results, &words, &count);
    })) << pattern;
    EXPECT_EQ(status, LEXFIND_ERROR_MEMORY) << pattern;
    ASSERT_TRUE(with_failing_allocation(1, status, [&]() -> double {
      const std::uint32_t* lines_of = nullptr;
      std::size_t count = 0;
      return lexfind_results_lines(results, &lines_of, &count);
    })) << pattern;
    EXPECT_EQ(status, LEXFIND_ERROR_MEMORY) << pattern;
    // The list is whole, and the arrays are made on the next call.
    std::vector<std::string> found;
    for (std::size_t i = 0; i < lexfind_results_count(results); ++i) {
      found.push_back(lexfind_results_word(results, i, nullptr));
    }
    EXPECT_EQ(found, expected) << pattern;
    const char* const* words = nullptr;
    const std::uint32_t* lines_of = nullptr;
    std::size_t count = 0;
    ASSERT_EQ(lexfind_results_words(results, &words, &count), LEXFIND_OK);
    ASSERT_EQ(count, expected.size());
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(words[i], expected[i]) << pattern;
    ASSERT_EQ(lexfind_results_lines(results, &lines_of, &count), LEXFIND_OK);
    ASSERT_EQ(count, expected.size());
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(NEW_WORDS.at(lines_of[i]), expected[i]);
    lexfind_results_free(results);
  }
  lexfind_list_close(list);
}

// Each call of lexfind_query that does work, with every one of its allocations failing in turn:
// the call answers with its failure value and "out of memory", and the lists, the set of lines and
// both result lists are as they were, the result strings where they were; then, with no failure,
// it answers as it should.
TEST(AllocationFailure, EveryAllocationOfTheQueryLibrary) {
  const char* const scored = "cat;50\ncot;80\nact;20\ncoat;40\ndog;10\ncut\ntact;50\n";
  const double list = lxq_open_text(scored, "default-score=0");
  ASSERT_GE(list, 1.0) << lxq_error();
  ASSERT_EQ(lxq_exclude_add("used", 0), 1.0);
  ASSERT_EQ(lxq_letters(list, "%%%%", ""), 2.0);
  ASSERT_EQ(lxq_find(list, "c%t", ""), 3.0);
  // What a failed call must leave: the words with their places, the letter counts, the list and
  // the set.
  const auto state = [&] {
    std::string held;
    for (double i = 0; i < lxq_result_count(); ++i) {
      held += lxq_result(i) + std::string("@") +
              std::to_string(reinterpret_cast<std::uintptr_t>(lxq_result(i))) + " ";
    }
    for (double position = 0; position < lxq_letter_positions(); ++position) {
      for (const char* letter : {"a", "c", "o", "t"}) {
        held += std::to_string(static_cast<int>(lxq_letter_count(position, letter)));
      }
    }
    return held + " " + std::to_string(static_cast<int>(lxq_size(list))) + " " +
           std::to_string(static_cast<int>(lxq_exclude_count("used")));
  };
  double next_list = list + 1;  // numbers go up by one, and only when a list opens
  const struct {
    const char* name;
    std::function<double()> call;
    double failed;
    std::function<double()> expected;  // the answer with no failure
    std::function<void()> undo;        // back to the state the next call starts from
  } calls[] = {
      {"lxq_open_text", [&] { return lxq_open_text(scored, "scored;default-score=-1"); }, 0.0,
       [&] { return next_list; }, [&] { lxq_close(next_list++); }},
      {"lxq_find", [&] { return lxq_find(list, "%%t", "extended;by-score;exclude=used"); }, -1.0,
       [] { return 3.0; }, [&] { lxq_find(list, "c%t", ""); }},
      {"lxq_find, a pattern refused", [&] { return lxq_find(list, "c[t", "extended"); }, -1.0,
       [] { return -1.0; }, [] {}},
      {"lxq_count", [&] { return lxq_count(list, "*t", "extended;min-score=30"); }, -1.0,
       [] { return 4.0; }, [] {}},
      {"lxq_letters", [&] { return lxq_letters(list, "c%t", "exclude=used"); }, -1.0,
       [] { return 2.0; }, [&] { lxq_letters(list, "%%%%", ""); }},
      {"lxq_exclude_add to a new set", [] { return lxq_exclude_add("new", 3); }, 0.0,
       [] { return 1.0; }, [] { lxq_exclude_clear("new"); }},
      {"lxq_exclude_add", [] { return lxq_exclude_add("used", 100000); }, 0.0, [] { return 1.0; },
       [] { lxq_exclude_remove("used", 100000); }},
      {"lxq_score, no such line", [&] { return lxq_score(list, 9); }, 0.0, [] { return 0.0; },
       [] {}},
  };
  long points = 0;
  for (const auto& c : calls) {
    const std::string before = state();
    for (long n = 1;; ++n) {
      double result = -2;
      if (!with_failing_allocation(n, result, c.call)) {
        EXPECT_EQ(result, c.expected()) << c.name;
        c.undo();
        break;
      }
      ++points;
      if (result == c.expected() && result != c.failed) {
        c.undo();  // the load found another way on, as lx_load's may
        continue;
      }
      ASSERT_EQ(result, c.failed) << c.name << ", allocation " << n;
      ASSERT_STREQ(lxq_error(), "out of memory") << c.name << ", allocation " << n;
      ASSERT_EQ(state(), before) << c.name << ", allocation " << n;
      ASSERT_LT(n, 100000) << c.name << " never completes";
    }
    EXPECT_EQ(state(), before) << c.name << ", undone";
  }
  // The scores and the lines of the results are made when first read: a reader that cannot make
  // them answers as for no result, and the next one reads them.
  double read = 0;
  ASSERT_EQ(lxq_find(list, "%%t", "by-score"), 4.0);
  ASSERT_TRUE(with_failing_allocation(1, read, [] { return lxq_result_line(0); }));
  EXPECT_EQ(read, -1.0);
  ASSERT_TRUE(with_failing_allocation(1, read, [] { return lxq_result_score(0); }));
  EXPECT_EQ(read, 0.0);
  EXPECT_EQ(lxq_result_line(0), 1.0);
  EXPECT_EQ(lxq_result_score(0), 80.0);
  std::cout << "lexfind_query: " << points << " allocation failure points\n";
  EXPECT_EQ(lxq_close(list), 1.0);
  EXPECT_EQ(lxq_exclude_clear("used"), 1.0);
}
