// bench/api_host_bench.cpp: a C host of the handle-based library, timed: the figure that the
// language packages' benchmarks set their own against, and the cost of reading a result list
// through the library against reading a plain array of pointers.
//
//   api_host_bench LIBRARY WORDS [--patterns FILE | --serve] [--reps N]
//       Loads LIBRARY (liblexfind_api.so) by name and opens WORDS. For each pattern (the lines of
//       FILE, else the benchmark's own list, bench/bench_patterns.h) prints one JSON line:
//         pattern, results,
//         find_read_us   lexfind_find, then every word read through lexfind_results_words (each
//                        word's bytes touched: its length taken, as a host copying it out would)
//         count_us       lexfind_count
//         read_words_us  after a search, lexfind_results_words (which makes the array on its
//                        first call after a search) and every word read through it
//         read_words_again_us  the same again, the array made
//         read_text_us   after a search, lexfind_results_text (the copy in one piece that the
//                        language packages take) and every word read through it
//         read_word_us   after a search, every word read through lexfind_results_word, one call
//                        a word
//         read_array_us  the same words read through a plain array of pointers that the host
//                        made itself, as a host reads its own list
//       each the median of N runs (default 15), in microseconds; then a line "workload" with
//       the sums over all patterns. A run of find_read or count times a batch of calls (as many
//       as take MIN_BATCH_US) and gives the time a call, so that the clock's own cost does not
//       weigh on searches of a tenth of a microsecond; bench/python_bench.py times the package
//       the same way. The counts run in a series of their own, after the finds.
//       With --serve, the patterns are read from standard input, one a line, and each one's line
//       is printed as soon as it is timed, with no line of sums: bench/python_bench.py asks for
//       each pattern's figures right before and after timing the package on it.
//   api_host_bench --print-workload WORDS
//       Prints the crossword workload of bench/crossword.h drawn from WORDS, one pattern a line.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lexfind_api.h"
#include "bench/bench_patterns.h"
#include "bench/crossword.h"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The least time a batch of calls takes: a clock read costs a few tens of nanoseconds.
constexpr double MIN_BATCH_US = 20;

// How many calls of `run` make a batch, from one call timed after one not timed.
template <class Run>
int batch_size(Run&& run) {
  run();
  const Clock::time_point start = Clock::now();
  run();
  const double once = microseconds_since(start);
  return once >= MIN_BATCH_US ? 1 : static_cast<int>(MIN_BATCH_US / std::max(once, 0.01)) + 1;
}

// The time a call of `run`, in microseconds, over a batch of `calls`.
template <class Run>
double per_call(Run&& run, int calls) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < calls; ++i) run();
  return microseconds_since(start) / calls;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The library's functions, bound by name as a host binds them.
struct Api {
  decltype(&::lexfind_list_open) list_open;
  decltype(&::lexfind_results_create) results_create;
  decltype(&::lexfind_find) find;
  decltype(&::lexfind_count) count;
  decltype(&::lexfind_results_count) results_count;
  decltype(&::lexfind_results_word) results_word;
  decltype(&::lexfind_results_text) results_text;
  decltype(&::lexfind_results_words) results_words;
};

template <class Function>
bool bind(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) std::fprintf(stderr, "api_host_bench: no %s\n", name);
  return function != nullptr;
}

// The lines of a word list as the library splits them: LF ends a word, CR bytes dropped.
std::vector<std::string> read_lines(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines.push_back(line);
  }
  return lines;
}

// What reading a word costs a host: its bytes touched.
volatile std::size_t g_sink;

struct Times {
  std::size_t results = 0;
  double find_read = 0, count = 0, read_words = 0, read_words_again = 0, read_text = 0, read_word = 0,
         read_array = 0;
};

std::size_t read_all(const char* const* words, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) bytes += std::strlen(words[i]);
  return bytes;
}

Times time_pattern(const Api& api, const lexfind_list* list, lexfind_results* results,
                   const std::string& pattern, int reps) {
  std::vector<double> find_read, count, read_words, read_words_again, read_text, read_word, read_array;
  Times times;
  const auto find_and_read = [&] {
    const char* const* words = nullptr;
    std::size_t n = 0;
    api.find(list, pattern.data(), pattern.size(), results);
    api.results_words(results, &words, &n);
    g_sink = read_all(words, n);
    times.results = n;
  };
  const auto count_only = [&] {
    std::size_t counted = 0;
    api.count(list, pattern.data(), pattern.size(), &counted);
    g_sink = counted;
  };
  const int find_batch = batch_size(find_and_read);
  for (int r = 0; r < reps; ++r) {
    find_read.push_back(per_call(find_and_read, find_batch));
    const char* const* words = nullptr;
    std::size_t n = 0;

    // The reads, each after a search of its own, so that each finds the words as a search
    // leaves them.
    api.find(list, pattern.data(), pattern.size(), results);
    Clock::time_point start = Clock::now();
    api.results_words(results, &words, &n);
    g_sink = read_all(words, n);
    read_words.push_back(microseconds_since(start));
    start = Clock::now();
    api.results_words(results, &words, &n);
    g_sink = read_all(words, n);
    read_words_again.push_back(microseconds_since(start));

    api.find(list, pattern.data(), pattern.size(), results);
    start = Clock::now();
    const char* text = nullptr;
    const std::size_t* offsets = nullptr;
    api.results_text(results, &text, &offsets, &n);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i) bytes += std::strlen(text + offsets[i]);
    g_sink = bytes;
    read_text.push_back(microseconds_since(start));

    api.find(list, pattern.data(), pattern.size(), results);
    start = Clock::now();
    bytes = 0;
    for (std::size_t i = 0; i < n; ++i) bytes += std::strlen(api.results_word(results, i, nullptr));
    g_sink = bytes;
    read_word.push_back(microseconds_since(start));

    api.find(list, pattern.data(), pattern.size(), results);
    std::vector<const char*> pointers(words, words + n);
    start = Clock::now();
    g_sink = read_all(pointers.data(), n);
    read_array.push_back(microseconds_since(start));
  }
  const int count_batch = batch_size(count_only);
  for (int r = 0; r < reps; ++r) count.push_back(per_call(count_only, count_batch));
  times.find_read = median(find_read);
  times.count = median(count);
  times.read_words = median(read_words);
  times.read_words_again = median(read_words_again);
  times.read_text = median(read_text);
  times.read_word = median(read_word);
  times.read_array = median(read_array);
  return times;
}

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void print_times(const std::string& pattern, const Times& t, const char* more) {
  std::printf("{\"pattern\": %s%s, \"results\": %zu, \"find_read_us\": %.3f, \"count_us\": %.3f, "
              "\"read_words_us\": %.3f, \"read_words_again_us\": %.3f, \"read_text_us\": %.3f, "
              "\"read_word_us\": %.3f, \"read_array_us\": %.3f}\n",
              pattern.c_str(), more, t.results, t.find_read, t.count, t.read_words, t.read_words_again,
              t.read_text, t.read_word, t.read_array);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--print-workload") == 0) {
    for (const std::string& pattern :
         lexfind_bench::crossword_workload(read_lines(argv[2]), lexfind_bench::WorkloadSettings())) {
      std::puts(pattern.c_str());
    }
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: api_host_bench LIBRARY WORDS [--patterns FILE | --serve] [--reps N]\n"
                         "       api_host_bench --print-workload WORDS\n");
    return 2;
  }
  std::vector<std::string> patterns(std::begin(lexfind_bench::PATTERNS), std::end(lexfind_bench::PATTERNS));
  int reps = 15;
  bool serve = false;
  for (int a = 3; a < argc; ++a) {
    if (std::strcmp(argv[a], "--serve") == 0) {
      serve = true;
    } else if (std::strcmp(argv[a], "--patterns") == 0 && a + 1 < argc) {
      patterns = read_lines(argv[++a]);
    } else if (std::strcmp(argv[a], "--reps") == 0 && a + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++a]));
    }
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "api_host_bench: cannot load %s\n", argv[1]);
    return 1;
  }
  Api api{};
  if (!bind(library, api.list_open, "lexfind_list_open") ||
      !bind(library, api.results_create, "lexfind_results_create") || !bind(library, api.find, "lexfind_find") ||
      !bind(library, api.count, "lexfind_count") || !bind(library, api.results_count, "lexfind_results_count") ||
      !bind(library, api.results_word, "lexfind_results_word") ||
      !bind(library, api.results_text, "lexfind_results_text") ||
      !bind(library, api.results_words, "lexfind_results_words")) {
    return 1;
  }
  lexfind_list* list = nullptr;
  lexfind_results* results = nullptr;
  if (api.list_open(argv[2], &list) != LEXFIND_OK || api.results_create(&results) != LEXFIND_OK) {
    std::fprintf(stderr, "api_host_bench: cannot open %s\n", argv[2]);
    return 1;
  }
  if (serve) {
    for (std::string pattern; std::getline(std::cin, pattern);) {
      print_times(json_string(pattern), time_pattern(api, list, results, pattern, reps), "");
      std::fflush(stdout);
    }
    return 0;
  }
  Times total;
  for (const std::string& pattern : patterns) {
    const Times t = time_pattern(api, list, results, pattern, reps);
    print_times(json_string(pattern), t, "");
    total.results += t.results;
    total.find_read += t.find_read;
    total.count += t.count;
    total.read_words += t.read_words;
    total.read_words_again += t.read_words_again;
    total.read_text += t.read_text;
    total.read_word += t.read_word;
    total.read_array += t.read_array;
  }
  print_times("\"workload\"", total, (", \"patterns\": " + std::to_string(patterns.size())).c_str());
  return 0;
}
