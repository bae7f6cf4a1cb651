// bench/filler_bench.cpp: lexfind's scored lists, query options and letters that fit, through
// liblexfind_api.so (loaded by name, as a host loads it), against the index a web crossword
// constructor keeps for its fill (bench/filler_peer.h), side by side in one run.
//
//   filler_bench --library LIBRARY [--before LIBRARY] [--reps N] [--open-reps N] [--scratch DIR]
//                NAME=WORDLIST...
//       For each word list: writes its scored list (DIR/NAME.scored: each word, ";", its score by
//       the rule in bench/filler_peer.h) and the workload's patterns (DIR/NAME.workload, one a
//       line, for bench/python_letters.py), opens it in lexfind with scores and case folded and
//       builds the peer from the same bytes, checks that both give the same answers on every
//       pattern of every case below (and the peer against a plain scan of the keys), and ends
//       with status 1, naming the first pattern that differs, if they do not; then times each
//       case, lexfind and the peer taking turns round by round (N rounds, default 7); and opens
//       the scored list and the same words without scores in fresh processes of their own,
//       --open-reps times each (default 11: an open takes a few tenths of a second, which the
//       machine's speed moves most), taking turns, for the time and the memory. JSON on standard
//       output.
//       Cases, on the crossword workload of bench/crossword.h (drawn from the list's words), in
//       the richer syntax:
//         letters        lexfind_letters against the peer's popcounts
//         letters_min    the same with a minimum score of MIN_SCORE
//         sets           each "%" a set of 3 to 20 letters ("[...]"), as after propagation;
//                        lexfind_search in the pattern's order, every word read (strlen)
//         sets_by_score  the same in the order by score, which is the peer's own
//         best           the best BEST words by score of each pattern, words and scores read
//       --before names liblexfind_api.so built before scored lists: a list opened without scores
//       is opened in it too, for what scores cost a list that has none.
//   filler_bench --count LIBRARY [--scratch DIR] NAME=WORDLIST...
//       Under valgrind's callgrind with --collect-atstart=no: each case's whole workload, lexfind's
//       run and the peer's, and each open, counted alone and dumped under its name ("NAME letters
//       lexfind", "NAME open scored"), after a run of each that is not counted.
//   filler_bench --peer-only [--reps N] [--scratch DIR] NAME=WORDLIST...
//       The peer alone, checked against the scan on every pattern of every case, and timed.
//   filler_bench --open LIBRARY scored|plain|basic FILE
//       The child of the opens: one open in this process (scored: with scores and case folded;
//       plain: case folded; basic: lexfind_list_open), and one line: seconds, heap bytes the list
//       holds (malloc's count of bytes in use, before and after), resident KiB it added, VmHWM
//       KiB, words.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define FILLER_COUNTED(name, work) \
  do {                             \
    CALLGRIND_TOGGLE_COLLECT;      \
    work;                          \
    CALLGRIND_TOGGLE_COLLECT;      \
    CALLGRIND_DUMP_STATS_AT(name); \
  } while (0)
#else
#define FILLER_COUNTED(name, work) \
  do {                             \
    (void)(name);                  \
    work;                          \
  } while (0)
#endif

#include "bench/crossword.h"
#include "bench/filler_peer.h"
#include "lexfind_api.h"

namespace {

using Clock = std::chrono::steady_clock;
using lexfind_bench::FillerPeer;
using lexfind_bench::FillPattern;

constexpr std::int32_t MIN_SCORE = 50;  // letters_min: about half of each length's words
constexpr std::size_t BEST = 10;
constexpr std::size_t SCAN_CHECKED = 300;  // patterns of each case checked against the scan too
constexpr unsigned SET_SEED = 20261215;    // the letters of the sets

double seconds_since(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length);
  }
  return -1;
}

std::string json_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// ---- The library, bound by name as a host binds it ----

struct Api {
  decltype(&::lexfind_list_open) list_open = nullptr;
  decltype(&::lexfind_list_open_with) list_open_with = nullptr;
  decltype(&::lexfind_list_size) list_size = nullptr;
  decltype(&::lexfind_list_score) list_score = nullptr;
  decltype(&::lexfind_list_close) list_close = nullptr;
  decltype(&::lexfind_results_create) results_create = nullptr;
  decltype(&::lexfind_results_free) results_free = nullptr;
  decltype(&::lexfind_results_words) results_words = nullptr;
  decltype(&::lexfind_results_lines) results_lines = nullptr;
  decltype(&::lexfind_results_scores) results_scores = nullptr;
  decltype(&::lexfind_results_letters) results_letters = nullptr;
  decltype(&::lexfind_query_create) query_create = nullptr;
  decltype(&::lexfind_query_free) query_free = nullptr;
  decltype(&::lexfind_query_set_syntax) query_set_syntax = nullptr;
  decltype(&::lexfind_query_set_order) query_set_order = nullptr;
  decltype(&::lexfind_query_set_min_score) query_set_min_score = nullptr;
  decltype(&::lexfind_query_set_limit) query_set_limit = nullptr;
  decltype(&::lexfind_search) search = nullptr;
  decltype(&::lexfind_search_count) search_count = nullptr;
  decltype(&::lexfind_letters) letters = nullptr;
};

template <class Function>
void bind(void* library, Function& function, const char* name, std::string& missing) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
}

// The library at `path` with every call named, or, where `basic_only`, the calls of a plain
// list; else the program ends with status 2, naming the calls it lacks.
Api open_api(const std::string& path, bool basic_only = false) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "filler_bench: %s\n", dlerror());
    std::exit(2);
  }
  Api api;
  std::string missing;
  bind(library, api.list_open, "lexfind_list_open", missing);
  bind(library, api.list_size, "lexfind_list_size", missing);
  bind(library, api.list_close, "lexfind_list_close", missing);
  if (!basic_only) {
    bind(library, api.list_open_with, "lexfind_list_open_with", missing);
    bind(library, api.list_score, "lexfind_list_score", missing);
    bind(library, api.results_create, "lexfind_results_create", missing);
    bind(library, api.results_free, "lexfind_results_free", missing);
    bind(library, api.results_words, "lexfind_results_words", missing);
    bind(library, api.results_lines, "lexfind_results_lines", missing);
    bind(library, api.results_scores, "lexfind_results_scores", missing);
    bind(library, api.results_letters, "lexfind_results_letters", missing);
    bind(library, api.query_create, "lexfind_query_create", missing);
    bind(library, api.query_free, "lexfind_query_free", missing);
    bind(library, api.query_set_syntax, "lexfind_query_set_syntax", missing);
    bind(library, api.query_set_order, "lexfind_query_set_order", missing);
    bind(library, api.query_set_min_score, "lexfind_query_set_min_score", missing);
    bind(library, api.query_set_limit, "lexfind_query_set_limit", missing);
    bind(library, api.search, "lexfind_search", missing);
    bind(library, api.search_count, "lexfind_search_count", missing);
    bind(library, api.letters, "lexfind_letters", missing);
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "filler_bench: %s has no %s\n", path.c_str(), missing.c_str());
    std::exit(2);
  }
  return api;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "filler_bench: %s\n", what.c_str());
  std::exit(1);
}

// ---- The cases ----

enum Kind { LETTERS, LETTERS_MIN, SETS, SETS_BY_SCORE, BEST_BY_SCORE, KINDS };
const char* const KIND_NAMES[KINDS] = {"letters", "letters_min", "sets", "sets_by_score", "best"};

// The crossword workload's patterns with the words they were drawn from: the draws of
// crossword_workload (bench/crossword.h), made again the same way, which the caller checks.
std::vector<std::pair<std::string, std::string>> workload_with_sources(
    const std::vector<std::string>& words, const lexfind_bench::WorkloadSettings& settings) {
  std::vector<const std::string*> pool;
  for (const std::string& word : words) {
    if (word.size() < settings.shortest || word.size() > settings.longest) continue;
    bool lowercase = true;
    for (char c : word)
      lowercase = lowercase && lexfind_bench::is_letter(static_cast<unsigned char>(c));
    if (lowercase) pool.push_back(&word);
  }
  std::vector<std::pair<std::string, std::string>> patterns;
  if (pool.empty()) return patterns;
  std::mt19937 random(settings.seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::bernoulli_distribution keep(settings.kept);
  while (static_cast<int>(patterns.size()) < settings.patterns) {
    const std::string& source = *pool[pick(random)];
    std::string pattern = source;
    bool any = false;
    for (char& c : pattern) {
      if (keep(random)) {
        any = true;
      } else {
        c = '%';
      }
    }
    if (!any)
      pattern[std::uniform_int_distribution<std::size_t>(0, pattern.size() - 1)(random)] =
          (*pool[pick(random)])[0];
    patterns.emplace_back(pattern, source);
  }
  return patterns;
}

// One list's two sides: lexfind's list, queries and result object, and the peer.
struct Sides {
  const Api* api = nullptr;
  lexfind_list* list = nullptr;
  lexfind_results* results = nullptr;
  lexfind_query* queries[KINDS] = {};
  const FillerPeer* peer = nullptr;
  mutable FillerPeer::Found found;
  mutable std::vector<std::uint32_t> counts;
};

lexfind_query* make_query(const Api& api, Kind kind) {
  lexfind_query* query = nullptr;
  if (api.query_create(&query) != LEXFIND_OK ||
      api.query_set_syntax(query, LEXFIND_SYNTAX_EXTENDED) != LEXFIND_OK) {
    fail("cannot make a query");
  }
  int status = LEXFIND_OK;
  if (kind == LETTERS_MIN) status = api.query_set_min_score(query, 1, MIN_SCORE);
  if (kind == SETS_BY_SCORE || kind == BEST_BY_SCORE)
    status = api.query_set_order(query, LEXFIND_ORDER_SCORE);
  if (status == LEXFIND_OK && kind == BEST_BY_SCORE) status = api.query_set_limit(query, BEST);
  if (status != LEXFIND_OK) fail("cannot set a query's options");
  return query;
}

const std::int32_t* min_of(Kind kind) {
  static const std::int32_t least = MIN_SCORE;
  return kind == LETTERS_MIN ? &least : nullptr;
}

// One pattern through lexfind, its answer read as a host reads it; returns what it read (summed,
// for the sink) and the call's status in `status`.
std::size_t run_lexfind(const Sides& s, Kind kind, const FillPattern& p, int& status) {
  const Api& api = *s.api;
  std::size_t offset = 0, sum = 0;
  if (kind == LETTERS || kind == LETTERS_MIN) {
    status = api.letters(s.list, p.text.data(), p.text.size(), s.queries[kind], s.results, &offset);
    const std::uint32_t* counts = nullptr;
    std::size_t positions = 0, total = 0;
    api.results_letters(s.results, &counts, &positions, &total);
    sum = total;
    for (std::size_t i = 0; i < positions * 26; ++i) sum += counts[i];
    return sum;
  }
  status = api.search(s.list, p.text.data(), p.text.size(), s.queries[kind], s.results, &offset);
  const char* const* words = nullptr;
  std::size_t count = 0;
  api.results_words(s.results, &words, &count);
  for (std::size_t i = 0; i < count; ++i) sum += std::strlen(words[i]);
  if (kind == BEST_BY_SCORE) {
    const std::int32_t* scores = nullptr;
    std::size_t scored = 0;
    api.results_scores(s.results, &scores, &scored);
    for (std::size_t i = 0; i < scored; ++i) sum += static_cast<std::size_t>(scores[i]);
  }
  return sum;
}

// The same through the peer.
std::size_t run_peer(const Sides& s, Kind kind, const FillPattern& p) {
  std::size_t sum = 0;
  if (kind == LETTERS || kind == LETTERS_MIN) {
    sum = s.peer->letters(p.cells, min_of(kind), s.counts.data());
    for (std::size_t i = 0; i < p.cells.size() * 26; ++i) sum += s.counts[i];
    return sum;
  }
  if (kind == BEST_BY_SCORE) {
    s.peer->best(p.cells, nullptr, BEST, s.found);
    for (std::int32_t score : s.found.scores) sum += static_cast<std::size_t>(score);
  } else {
    s.peer->list(p.cells, nullptr, s.found);
  }
  return sum + lexfind_bench::read_all(s.found.words);
}

std::string describe(const char* list, Kind kind, const FillPattern& p) {
  return std::string(list) + ", " + KIND_NAMES[kind] + ", pattern " + p.text;
}

// Checks the peer's answer to `p` against a plain scan of the keys; ends the program where they
// differ.
void check_scan(const Sides& s, const char* list_name, Kind kind, const FillPattern& p) {
  const std::size_t length = p.cells.size();
  std::vector<std::uint32_t> scanned_counts(length * 26), scanned;
  const std::uint32_t total =
      s.peer->scan_letters(p.cells, min_of(kind), scanned_counts.data(), &scanned);
  if (kind == LETTERS || kind == LETTERS_MIN) {
    const std::uint32_t peer_total = s.peer->letters(p.cells, min_of(kind), s.counts.data());
    if (peer_total != total ||
        !std::equal(scanned_counts.begin(), scanned_counts.end(), s.counts.begin())) {
      fail(describe(list_name, kind, p) + ": the peer's letters differ from the scan's");
    }
    return;
  }
  std::vector<std::uint32_t> peer_lines;
  if (kind == BEST_BY_SCORE) {
    s.peer->best(p.cells, nullptr, BEST, s.found);
    // The scan goes through the words in the peer's order: its first ones are the best.
    if (scanned.size() > BEST) scanned.resize(BEST);
    peer_lines = s.found.lines;
  } else {
    s.peer->list(p.cells, nullptr, s.found);
    peer_lines = s.found.lines;
    if (kind == SETS) {
      std::sort(scanned.begin(), scanned.end());
      std::sort(peer_lines.begin(), peer_lines.end());
    }
  }
  if (scanned != peer_lines)
    fail(describe(list_name, kind, p) + ": the peer's words differ from the scan's");
}

// Checks that lexfind and the peer answer `p` alike; ends the program, saying how they differ,
// where not. Returns the words the answer holds (counted, listed or the best).
std::size_t check(const Sides& s, const char* list_name, Kind kind, const FillPattern& p) {
  const Api& api = *s.api;
  int status = LEXFIND_OK;
  run_lexfind(s, kind, p, status);
  if (status != LEXFIND_OK)
    fail(describe(list_name, kind, p) + ": lexfind's status " + std::to_string(status));
  const std::size_t length = p.cells.size();
  if (kind == LETTERS || kind == LETTERS_MIN) {
    const std::uint32_t* counts = nullptr;
    std::size_t positions = 0, total = 0;
    api.results_letters(s.results, &counts, &positions, &total);
    const std::uint32_t peer_total = s.peer->letters(p.cells, min_of(kind), s.counts.data());
    if (positions != length || total != peer_total) {
      fail(describe(list_name, kind, p) + ": lexfind counts " + std::to_string(total) +
           " words at " + std::to_string(positions) + " positions, the peer " +
           std::to_string(peer_total) + " at " + std::to_string(length));
    }
    for (std::size_t i = 0; i < length * 26; ++i) {
      if (counts[i] != s.counts[i]) {
        fail(describe(list_name, kind, p) + ": position " + std::to_string(i / 26) + ", letter " +
             static_cast<char>('a' + i % 26) + ": lexfind " + std::to_string(counts[i]) +
             ", the peer " + std::to_string(s.counts[i]));
      }
    }
    return total;
  }
  const std::uint32_t* lines = nullptr;
  std::size_t count = 0;
  if (api.results_lines(s.results, &lines, &count) != LEXFIND_OK) fail("no lines of a result list");
  std::vector<std::uint32_t> ours(lines, lines + count);
  if (kind == BEST_BY_SCORE) {
    s.peer->best(p.cells, nullptr, BEST, s.found);
  } else {
    s.peer->list(p.cells, nullptr, s.found);
  }
  std::vector<std::uint32_t> theirs = s.found.lines;
  if (kind == SETS) {
    // The pattern's order is lexfind's, the order by score the peer's: the same words, compared
    // as sets of lines.
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    std::size_t counted = 0, offset = 0;
    if (api.search_count(s.list, p.text.data(), p.text.size(), s.queries[kind], &counted,
                         &offset) != LEXFIND_OK ||
        counted != count) {
      fail(describe(list_name, kind, p) + ": lexfind_search_count differs from lexfind_search");
    }
  }
  if (ours != theirs) {
    std::size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at]) ++at;
    fail(describe(list_name, kind, p) + ": lexfind lists " + std::to_string(ours.size()) +
         " lines, the peer " + std::to_string(theirs.size()) + "; the first that differs, at " +
         std::to_string(at) + ": lexfind " +
         (at < ours.size() ? std::to_string(ours[at]) : std::string("none")) + ", the peer " +
         (at < theirs.size() ? std::to_string(theirs[at]) : std::string("none")));
  }
  if (kind == SETS_BY_SCORE || kind == BEST_BY_SCORE) {
    const std::int32_t* scores = nullptr;
    std::size_t scored = 0;
    if (api.results_scores(s.results, &scores, &scored) != LEXFIND_OK || scored != count) {
      fail(describe(list_name, kind, p) + ": lexfind_results_scores fails or gives another count");
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::int32_t score = 0;
      api.list_score(s.list, lines[i], &score);
      if (scores[i] != score || (kind == BEST_BY_SCORE && scores[i] != s.found.scores[i])) {
        fail(describe(list_name, kind, p) + ": word " + std::to_string(i) + " (line " +
             std::to_string(lines[i]) + ") scores " + std::to_string(scores[i]) +
             " in lexfind's results");
      }
    }
  }
  return count;
}

struct CaseTimes {
  std::size_t patterns = 0, answered = 0;   // answered: words counted, listed or the best kept
  double lexfind = 0, peer = 0, ratio = 0;  // seconds a pattern; the median round's ratio
  std::vector<double> ratios;
};

CaseTimes time_case(const Sides& s, Kind kind, const std::vector<FillPattern>& patterns, int rounds,
                    std::size_t& sink) {
  CaseTimes times;
  times.patterns = patterns.size();
  std::vector<double> ours, theirs;
  for (int r = 0; r < rounds; ++r) {
    double taken[2] = {0, 0};
    for (int turn = 0; turn < 2; ++turn) {
      const bool lexfind_turn = (turn + r) % 2 == 0;
      const Clock::time_point start = Clock::now();
      if (lexfind_turn) {
        int status = 0;
        for (const FillPattern& p : patterns) sink += run_lexfind(s, kind, p, status);
      } else {
        for (const FillPattern& p : patterns) sink += run_peer(s, kind, p);
      }
      taken[lexfind_turn ? 0 : 1] = seconds_since(start) / static_cast<double>(patterns.size());
    }
    ours.push_back(taken[0]);
    theirs.push_back(taken[1]);
    times.ratios.push_back(taken[0] / taken[1]);
  }
  times.lexfind = median(ours);
  times.peer = median(theirs);
  times.ratio = median(times.ratios);
  return times;
}

// ---- Opening, in a process of its own ----

std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

int open_mode(const std::string& library, const std::string& kind, const std::string& file) {
  const Api api = open_api(library, kind == "basic");
  const long rss_before = status_kib("VmRSS:");
  const std::size_t heap_before = heap_in_use();
  lexfind_list* list = nullptr;
  std::size_t failed_line = 0;
  const Clock::time_point start = Clock::now();
  int status;
  if (kind == "scored") {
    status = api.list_open_with(file.c_str(), LEXFIND_OPEN_SCORED | LEXFIND_OPEN_FOLD_CASE, ';', 0,
                                &list, &failed_line);
  } else if (kind == "plain") {
    status = api.list_open_with(file.c_str(), LEXFIND_OPEN_FOLD_CASE, ';', 0, &list, &failed_line);
  } else {
    status = api.list_open(file.c_str(), &list);
  }
  const double seconds = seconds_since(start);
  if (status != LEXFIND_OK) {
    std::fprintf(stderr, "filler_bench: cannot open %s (%s): status %d, line %zu\n", file.c_str(),
                 kind.c_str(), status, failed_line);
    return 1;
  }
  const std::size_t heap_after = heap_in_use();
  const long rss_after = status_kib("VmRSS:");
  std::printf("%.6f %zu %ld %ld %zu\n", seconds, heap_after - heap_before, rss_after - rss_before,
              status_kib("VmHWM:"), api.list_size(list));
  api.list_close(list);
  return 0;
}

struct ChildOpen {
  double seconds = -1;
  double heap = 0, rss_kib = 0, hwm_kib = 0;
  std::size_t words = 0;
};

ChildOpen open_in_child(const std::string& self, const std::string& library,
                        const std::string& kind, const std::string& file) {
  const std::string command = "'" + self + "' --open '" + library + "' " + kind + " '" + file + "'";
  ChildOpen child;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return child;
  std::size_t heap = 0;
  long rss = 0, hwm = 0;
  if (std::fscanf(pipe, "%lf %zu %ld %ld %zu", &child.seconds, &heap, &rss, &hwm, &child.words) !=
      5) {
    child.seconds = -1;
  }
  child.heap = static_cast<double>(heap);
  child.rss_kib = static_cast<double>(rss);
  child.hwm_kib = static_cast<double>(hwm);
  pclose(pipe);
  return child;
}

// ---- One list ----

struct ListSetup {
  std::string name, file, scored_file;
  std::vector<std::string> lines;
  std::vector<FillPattern> patterns[KINDS];
};

ListSetup setup_list(const std::string& name, const std::string& file, const std::string& scratch) {
  ListSetup setup;
  setup.name = name;
  setup.file = file;
  setup.lines = lexfind_bench::split_list(read_file(file));
  if (setup.lines.empty()) fail("no words in " + file);
  setup.scored_file = scratch + "/" + name + ".scored";
  {
    std::ofstream out(setup.scored_file, std::ios::binary | std::ios::trunc);
    const std::string scored = lexfind_bench::scored_list(setup.lines);
    out.write(scored.data(), static_cast<std::streamsize>(scored.size()));
    if (!out) fail("cannot write " + setup.scored_file);
  }
  const lexfind_bench::WorkloadSettings settings;
  const std::vector<std::string> workload =
      lexfind_bench::crossword_workload(setup.lines, settings);
  {
    // The workload, one pattern a line, for bench/python_letters.py.
    std::ofstream out(scratch + "/" + name + ".workload", std::ios::binary | std::ios::trunc);
    for (const std::string& pattern : workload) out << pattern << '\n';
    if (!out) fail("cannot write " + scratch + "/" + name + ".workload");
  }
  const auto drawn = workload_with_sources(setup.lines, settings);
  if (drawn.size() != workload.size()) fail("the workload's draws differ from bench/crossword.h's");
  std::mt19937 random(SET_SEED);
  for (std::size_t i = 0; i < workload.size(); ++i) {
    if (drawn[i].first != workload[i]) fail("the workload's draws differ from bench/crossword.h's");
    const FillPattern plain = lexfind_bench::fill_pattern(workload[i]);
    const FillPattern sets = lexfind_bench::set_pattern(workload[i], drawn[i].second, random);
    setup.patterns[LETTERS].push_back(plain);
    setup.patterns[LETTERS_MIN].push_back(plain);
    setup.patterns[SETS].push_back(sets);
    setup.patterns[SETS_BY_SCORE].push_back(sets);
    setup.patterns[BEST_BY_SCORE].push_back(plain);
  }
  return setup;
}

void open_sides(const Api& api, const ListSetup& setup, const FillerPeer& peer, Sides& s) {
  s.api = &api;
  s.peer = &peer;
  std::size_t failed_line = 0;
  const int status =
      api.list_open_with(setup.scored_file.c_str(), LEXFIND_OPEN_SCORED | LEXFIND_OPEN_FOLD_CASE,
                         ';', 0, &s.list, &failed_line);
  if (status != LEXFIND_OK) {
    fail("cannot open " + setup.scored_file + " with scores: status " + std::to_string(status) +
         ", line " + std::to_string(failed_line));
  }
  if (api.results_create(&s.results) != LEXFIND_OK) fail("cannot make a result object");
  for (int k = 0; k < KINDS; ++k) s.queries[k] = make_query(api, static_cast<Kind>(k));
  std::size_t longest = 0;
  for (const std::string& line : setup.lines) longest = std::max(longest, line.size());
  s.counts.assign((longest + 1) * 26, 0);
}

void close_sides(const Api& api, Sides& s) {
  for (lexfind_query*& query : s.queries) api.query_free(query);
  api.results_free(s.results);
  api.list_close(s.list);
  s = Sides();
}

FillerPeer build_peer(const ListSetup& setup, double& seconds) {
  const std::string bytes = read_file(setup.scored_file);
  std::size_t bad_line = 0;
  const Clock::time_point start = Clock::now();
  FillerPeer peer(bytes, true, bad_line);
  seconds = seconds_since(start);
  if (bad_line != 0)
    fail(setup.scored_file + ": line " + std::to_string(bad_line) + " has no score");
  return peer;
}

int count_mode(const std::string& library, const std::string& scratch,
               const std::vector<std::pair<std::string, std::string>>& lists) {
  const Api api = open_api(library);
  std::size_t sink = 0;
  for (const auto& named : lists) {
    const ListSetup setup = setup_list(named.first, named.second, scratch);
    double built = 0;
    const FillerPeer peer = build_peer(setup, built);
    // Each open once uncounted (the library's first calls bound), then counted.
    for (int counted = 0; counted < 2; ++counted) {
      for (const char* kind : {"scored", "plain"}) {
        lexfind_list* list = nullptr;
        const unsigned options =
            LEXFIND_OPEN_FOLD_CASE | (kind[0] == 's' ? LEXFIND_OPEN_SCORED : 0u);
        const std::string& file = kind[0] == 's' ? setup.scored_file : setup.file;
        const std::string name = setup.name + " open " + kind;
        if (counted) {
          FILLER_COUNTED(name.c_str(),
                         api.list_open_with(file.c_str(), options, ';', 0, &list, nullptr));
        } else {
          api.list_open_with(file.c_str(), options, ';', 0, &list, nullptr);
        }
        api.list_close(list);
      }
    }
    Sides s;
    open_sides(api, setup, peer, s);
    for (int k = 0; k < KINDS; ++k) {
      const Kind kind = static_cast<Kind>(k);
      const std::vector<FillPattern>& patterns = setup.patterns[kind];
      int status = 0;
      for (const FillPattern& p : patterns)
        sink += run_lexfind(s, kind, p, status) + run_peer(s, kind, p);
      const std::string ours = setup.name + " " + KIND_NAMES[kind] + " lexfind";
      const std::string theirs = setup.name + " " + KIND_NAMES[kind] + " peer";
      FILLER_COUNTED(ours.c_str(), for (const FillPattern& p
                                        : patterns) sink += run_lexfind(s, kind, p, status));
      FILLER_COUNTED(theirs.c_str(), for (const FillPattern& p
                                          : patterns) sink += run_peer(s, kind, p));
      std::fprintf(stderr, "   %s %s: counted\n", setup.name.c_str(), KIND_NAMES[kind]);
    }
    close_sides(api, s);
  }
  std::fprintf(stderr, "(%zu)\n", sink % 10);
  return 0;
}

// Without lexfind: the peer against the scan on every pattern, and its times.
int peer_mode(const std::string& scratch,
              const std::vector<std::pair<std::string, std::string>>& lists, int reps) {
  std::size_t sink = 0;
  for (const auto& named : lists) {
    const ListSetup setup = setup_list(named.first, named.second, scratch);
    double built = 0;
    const FillerPeer peer = build_peer(setup, built);
    Sides s;
    s.peer = &peer;
    std::size_t longest = 0;
    for (const std::string& line : setup.lines) longest = std::max(longest, line.size());
    s.counts.assign((longest + 1) * 26, 0);
    std::fprintf(stderr, "== %s: the peer over %zu words, %.1f MiB, built in %.3f s\n",
                 setup.name.c_str(), peer.words(), static_cast<double>(peer.bytes()) / 1048576,
                 built);
    for (int k = 0; k < KINDS; ++k) {
      const Kind kind = static_cast<Kind>(k);
      for (const FillPattern& p : setup.patterns[k]) check_scan(s, setup.name.c_str(), kind, p);
      std::vector<double> taken;
      for (int r = 0; r < reps; ++r) {
        const Clock::time_point start = Clock::now();
        for (const FillPattern& p : setup.patterns[k]) sink += run_peer(s, kind, p);
        taken.push_back(seconds_since(start) / static_cast<double>(setup.patterns[k].size()));
      }
      std::fprintf(stderr, "   %-14s as the scan on all %zu patterns; %.2f us a pattern\n",
                   KIND_NAMES[k], setup.patterns[k].size(), median(taken) * 1e6);
    }
  }
  std::fprintf(stderr, "(%zu)\n", sink % 10);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string library, before;
  std::string scratch = "/tmp";
  int reps = 7, open_reps = 11;
  bool counting = false, peer_only = false;
  std::vector<std::pair<std::string, std::string>> lists;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--open" && a + 3 < argc) return open_mode(argv[a + 1], argv[a + 2], argv[a + 3]);
    if (arg == "--library" && a + 1 < argc) {
      library = argv[++a];
    } else if (arg == "--count" && a + 1 < argc) {
      library = argv[++a];
      counting = true;
    } else if (arg == "--peer-only") {
      peer_only = true;
    } else if (arg == "--before" && a + 1 < argc) {
      before = argv[++a];
    } else if (arg == "--reps" && a + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++a]));
    } else if (arg == "--open-reps" && a + 1 < argc) {
      open_reps = std::max(1, std::atoi(argv[++a]));
    } else if (arg == "--scratch" && a + 1 < argc) {
      scratch = argv[++a];
    } else {
      const std::size_t eq = arg.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr,
                     "usage: filler_bench --library PATH [--before PATH] [--reps N] [--open-reps "
                     "N] [--scratch DIR] "
                     "NAME=FILE...\n"
                     "       filler_bench --count PATH [--scratch DIR] NAME=FILE...\n"
                     "       filler_bench --open PATH scored|plain|basic FILE\n");
        return 2;
      }
      lists.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
  }
  if (peer_only && !lists.empty()) return peer_mode(scratch, lists, reps);
  if (library.empty() || lists.empty()) return 2;
  if (counting) return count_mode(library, scratch, lists);
  char self[4096];
  const ssize_t self_length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (self_length <= 0) return 2;
  self[self_length] = '\0';
  const Api api = open_api(library);
  if (!before.empty()) open_api(before, true);  // fails here, not in a child, if it cannot load

  std::size_t sink = 0;
  std::printf(
      "{\n  \"min_score\": %d, \"best\": %zu, \"reps\": %d, \"open_reps\": %d, \"set_seed\": %u,\n"
      "  \"lists\": [\n",
      MIN_SCORE, BEST, reps, open_reps, SET_SEED);
  for (std::size_t l = 0; l < lists.size(); ++l) {
    const ListSetup setup = setup_list(lists[l].first, lists[l].second, scratch);
    std::fprintf(stderr, "== %s (%s): %zu lines, scored list %s\n", setup.name.c_str(),
                 setup.file.c_str(), setup.lines.size(), setup.scored_file.c_str());
    double built = 0;
    const FillerPeer peer = build_peer(setup, built);
    Sides s;
    open_sides(api, setup, peer, s);

    // The same words, the same scores.
    if (api.list_size(s.list) != setup.lines.size()) {
      fail(setup.name + ": lexfind's scored list has " + std::to_string(api.list_size(s.list)) +
           " words, the file " + std::to_string(setup.lines.size()) + " lines");
    }
    for (std::size_t line = 0; line < setup.lines.size(); ++line) {
      std::int32_t score = 0;
      if (api.list_score(s.list, line, &score) != LEXFIND_OK ||
          score != lexfind_bench::filler_score(setup.lines[line])) {
        fail(setup.name + ": line " + std::to_string(line + 1) + " scores " +
             std::to_string(score) + " in lexfind, by the rule " +
             std::to_string(lexfind_bench::filler_score(setup.lines[line])));
      }
    }

    // The same answers, for every pattern of every case.
    std::size_t answered[KINDS] = {};
    for (int k = 0; k < KINDS; ++k) {
      const std::vector<FillPattern>& patterns = setup.patterns[k];
      for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (i < SCAN_CHECKED) check_scan(s, setup.name.c_str(), static_cast<Kind>(k), patterns[i]);
        answered[k] += check(s, setup.name.c_str(), static_cast<Kind>(k), patterns[i]);
      }
      std::fprintf(stderr,
                   "   %-14s the same answers on all %zu patterns (%zu words); the peer as the "
                   "scan on %zu\n",
                   KIND_NAMES[k], patterns.size(), answered[k],
                   std::min(patterns.size(), SCAN_CHECKED));
    }

    std::printf(
        "    {\"name\": \"%s\", \"file\": \"%s\", \"lines\": %zu, \"keyed\": %zu, \"peer_bytes\": "
        "%zu, "
        "\"peer_build_s\": %.6f, \"scan_checked\": %zu,\n     \"cases\": [\n",
        json_escape(setup.name).c_str(), json_escape(setup.file).c_str(), setup.lines.size(),
        peer.words(), peer.bytes(), built, SCAN_CHECKED);
    for (int k = 0; k < KINDS; ++k) {
      const Kind kind = static_cast<Kind>(k);
      const CaseTimes t = time_case(s, kind, setup.patterns[k], reps, sink);
      std::fprintf(stderr, "   %-14s lexfind %8.2f us, peer %8.2f us a pattern: %.2fx\n",
                   KIND_NAMES[k], t.lexfind * 1e6, t.peer * 1e6, t.ratio);
      std::printf(
          "       {\"case\": \"%s\", \"patterns\": %zu, \"checked\": %zu, \"answered\": %zu, "
          "\"lexfind_s\": %.9f, \"peer_s\": %.9f, \"ratio\": %.6f, \"ratios\": [",
          KIND_NAMES[k], t.patterns, t.patterns, answered[k], t.lexfind, t.peer, t.ratio);
      for (std::size_t r = 0; r < t.ratios.size(); ++r)
        std::printf("%s%.4f", r ? ", " : "", t.ratios[r]);
      std::printf("]}%s\n", k + 1 < KINDS ? "," : "");
    }
    std::printf("     ],\n");
    close_sides(api, s);

    // Opening, in fresh processes taking turns: the scored list, the same words without scores,
    // and the words through lexfind_list_open, here and in the build before scored lists.
    struct Opened {
      const char* name;
      const std::string* library;
      const char* kind;
      const std::string* file;
      std::vector<double> seconds, heap, rss, hwm;
      std::size_t words = 0;
    };
    std::vector<Opened> opens = {
        {"scored", &library, "scored", &setup.scored_file, {}, {}, {}, {}, 0},
        {"plain", &library, "plain", &setup.file, {}, {}, {}, {}, 0},
        {"basic", &library, "basic", &setup.file, {}, {}, {}, {}, 0}};
    if (!before.empty())
      opens.push_back({"basic_before", &before, "basic", &setup.file, {}, {}, {}, {}, 0});
    std::vector<double> open_ratios;
    for (int r = 0; r < open_reps; ++r) {
      for (std::size_t turn = 0; turn < opens.size(); ++turn) {
        Opened& o = opens[(turn + static_cast<std::size_t>(r)) % opens.size()];
        const ChildOpen child = open_in_child(self, *o.library, o.kind, *o.file);
        if (child.seconds < 0) fail("an open in a child process failed: " + std::string(o.name));
        o.seconds.push_back(child.seconds);
        o.heap.push_back(child.heap);
        o.rss.push_back(child.rss_kib);
        o.hwm.push_back(child.hwm_kib);
        o.words = child.words;
      }
      open_ratios.push_back(opens[0].seconds.back() / opens[1].seconds.back());
    }
    std::printf("     \"open\": {\"ratio\": %.6f, \"ratios\": [", median(open_ratios));
    for (std::size_t r = 0; r < open_ratios.size(); ++r)
      std::printf("%s%.4f", r ? ", " : "", open_ratios[r]);
    std::printf("]");
    for (const Opened& o : opens) {
      std::fprintf(
          stderr,
          "   open %-13s %.3f s, holds %.1f MiB of heap (%.0f KiB resident), peak %.0f MiB\n",
          o.name, median(o.seconds), median(o.heap) / 1048576, median(o.rss), median(o.hwm) / 1024);
      std::printf(
          ", \"%s\": {\"words\": %zu, \"seconds\": %.6f, \"heap_bytes\": %.0f, \"rss_kib\": %.0f, "
          "\"hwm_kib\": %.0f, \"runs\": [",
          o.name, o.words, median(o.seconds), median(o.heap), median(o.rss), median(o.hwm));
      for (std::size_t r = 0; r < o.seconds.size(); ++r) {
        std::printf("%s[%.6f, %.0f]", r ? ", " : "", o.seconds[r], o.heap[r]);
      }
      std::printf("]}");
    }
    std::printf("}}%s\n", l + 1 < lists.size() ? "," : "");
    std::fflush(stdout);
  }
  std::printf("  ]\n}\n");
  std::fprintf(stderr, "(%zu)\n", sink % 10);
  return 0;
}
