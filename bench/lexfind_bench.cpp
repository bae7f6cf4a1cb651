// bench/lexfind_bench.cpp: lexfind against the obvious alternatives, side by side in one run.
//
//   lexfind_bench --library PATH --baseline PATH [--reps N] [--query-reps N] NAME=WORDLIST...
//
// For each word list, as JSON on standard output:
//   load   lx_load of the built library (loaded with dlopen, as a host does) against the literal
//          build kept in tests/literal_trie.cpp and against the baseline library (an earlier
//          build of lexfind), taking turns, medians of --reps runs; and a check that lexfind's
//          trie equals the literal one, path by path.
//   peak   VmHWM of a fresh child process that loads the list once, for each of the three.
//   query  each pattern of a fixed mix through lx_find plus reading every result, against the
//          baseline library doing the same, a linear scan of the words with a hand-written
//          matcher that collects pointers to the same words, and grep -E with the equivalent
//          expression (whole process).
//   crossword  a seeded workload of crossword patterns (bench/crossword.h) through lx_find,
//          against a scan of the words of the pattern's length and per-length position bitsets
//          written plainly and tightly, rounds taking turns, whole and the search alone; the
//          workload's variants (letters kept, lengths of the words) against the bitsets; lexfind's
//          word positions checked against the trie walk's for every pattern; and single crossword
//          patterns the same way, warm.
// The child mode `--peak lexfind|literal LIBRARY WORDLIST` prints one process's VmHWM.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_patterns.h"
#include "bench/four_exports.h"
#include "bench/crossword.h"
#include "index/word_index.h"
#include "search/pattern_search.h"
#include "tests/word_positions.h"
#include "tests/literal_trie.h"
#include "tests/trie_compare.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using lexfind_bench::Library;
using lexfind_bench::open_library;

double seconds_since(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long status_kib(const char* file, const char* field) {
  std::ifstream status(file);
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length);
  }
  return -1;
}

long vm_hwm_kib() { return status_kib("/proc/self/status", "VmHWM:"); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- The linear scan: what a host would write without lexfind. ----

using lexfind_bench::is_letter;
using lexfind_bench::parse;
using lexfind_bench::ScanPattern;

// Does the core match the letters of `word` from byte `at` on (a letter)? Bytes that are not
// letters are passed over; with `to_end` the letters must end with the core.
bool matches_from(const char* word, std::size_t size, std::size_t at, const std::string& core,
                  bool to_end) {
  std::size_t c = 0;
  for (std::size_t k = at; k < size && c < core.size(); ++k) {
    const unsigned char b = static_cast<unsigned char>(word[k]);
    if (!is_letter(b)) continue;
    if (core[c] != '%' && core[c] != static_cast<char>(b)) return false;
    ++c;
    if (c == core.size()) {
      if (!to_end) return true;
      for (std::size_t r = k + 1; r < size; ++r) {
        if (is_letter(static_cast<unsigned char>(word[r]))) return false;
      }
      return true;
    }
  }
  return false;
}

bool scan_match(const std::string& word, const ScanPattern& p) {
  const char* w = word.data();
  const std::size_t size = word.size();
  if (size == 0) return false;
  if (!p.leading || p.core.empty()) {
    // From the first byte, which must be a letter.
    if (!is_letter(static_cast<unsigned char>(w[0]))) return false;
    if (p.core.empty()) return p.trailing;
    return matches_from(w, size, 0, p.core, !p.trailing);
  }
  for (std::size_t at = 0; at < size; ++at) {
    if (is_letter(static_cast<unsigned char>(w[at])) && matches_from(w, size, at, p.core, !p.trailing)) {
      return true;
    }
  }
  return false;
}

// ---- grep -E with the same meaning. ----

std::string grep_expression(const std::string& pattern) {
  const ScanPattern p = parse(pattern);
  const std::string gap = "[^a-z]*";
  if (p.core.empty()) return p.trailing ? "^[a-z]" : "^$.";  // "*": first byte a letter
  std::string re = p.leading ? "" : "^";
  for (std::size_t i = 0; i < p.core.size(); ++i) {
    if (i > 0) re += gap;
    re += p.core[i] == '%' ? std::string("[a-z]") : std::string(1, p.core[i]);
  }
  if (!p.trailing) re += gap + "$";
  return re;
}

double run_grep(const std::string& expression, const std::string& file) {
  std::vector<std::string> args = {"grep", "-E", expression, file};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env_strings = {"LC_ALL=C"};
  std::vector<char*> env = {&env_strings[0][0], nullptr};
  const Clock::time_point start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), env.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double elapsed = seconds_since(start);
  posix_spawn_file_actions_destroy(&actions);
  return elapsed;
}

long grep_count(const std::string& expression, const std::string& file) {
  const std::string command = "LC_ALL=C grep -c -E '" + expression + "' '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  long count = -1;
  if (std::fscanf(pipe, "%ld", &count) != 1) count = -1;
  pclose(pipe);
  return count;
}

// One load in a fresh child process (as a host starting up): its time and the process's VmHWM.
struct ChildLoad {
  double seconds = -1;
  long peak_kib = -1;
};

ChildLoad load_in_child(const std::string& self, const std::string& which,
                        const std::string& library, const std::string& file) {
  const std::string command = "'" + self + "' --peak " + which + " '" + library + "' '" + file + "'";
  ChildLoad result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  long before = 0;
  if (std::fscanf(pipe, "%ld %ld %lf", &result.peak_kib, &before, &result.seconds) != 3) {
    result = ChildLoad();
  }
  pclose(pipe);
  return result;
}


std::string json_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

int peak_mode(const std::string& which, const std::string& library, const std::string& file) {
  if (which == "lexfind") {
    Library lib = open_library("lexfind_bench", library);
    const long before = vm_hwm_kib();
    const Clock::time_point start = Clock::now();
    if (lib.load(file.c_str()) != 1.0) return 1;
    const double seconds = seconds_since(start);
    std::printf("%ld %ld %.6f\n", vm_hwm_kib(), before, seconds);
  } else {
    const long before = vm_hwm_kib();
    const Clock::time_point start = Clock::now();
    lexfind_literal::Index index;
    if (!lexfind_literal::load_word_list(index, file.c_str())) return 1;
    const double seconds = seconds_since(start);
    std::printf("%ld %ld %.6f\n", vm_hwm_kib(), before, seconds);
  }
  return 0;
}

const char* const SINGLE_PATTERNS[] = {"%%a%%%e%", "%r%%%s", "%%%%%%%%%%%%e", "%u%%%%%%%%n",
                                       "s%%%%%%%%%%%", "s%%%%%", "un%%%%%%%%%", "%%a%*"};

// What one workload took, per pattern, medians over rounds that take turns.
struct WorkloadTimes {
  std::size_t listed = 0;
  std::size_t by_positions = 0;
  double lexfind = 0, lexfind_search = 0, tight = 0, tight_search = 0, plain = 0, scan = 0;
};

// Runs `workload` through lexfind and the peers, `rounds` times each in turn, whole (the search
// and reading every result) and the search alone (lx_find; the peers' search up to the pointers).
// The length scan only where `with_scan`: it takes ten times the others' time.
WorkloadTimes time_workload(const Library& lib, const lexfind::WordIndex& fast,
                            const std::vector<std::string>& workload, const lexfind_bench::LengthScan& scan,
                            const lexfind_bench::PositionBitsets& plain, const lexfind_bench::TightBitsets& tight,
                            int rounds, bool with_scan, std::size_t& sink) {
  std::vector<ScanPattern> parsed;
  for (const std::string& pattern : workload) parsed.push_back(parse(pattern));
  WorkloadTimes times;
  for (const std::string& pattern : workload) {
    lib.find(pattern.c_str());
    times.listed += static_cast<std::size_t>(lib.get_result_count());
    times.by_positions +=
        lexfind::choose_engine(fast, lexfind::parse_pattern(pattern)) == lexfind::Engine::POSITION_MATCH;
  }
  enum Run { LEXFIND, LEXFIND_SEARCH, TIGHT, TIGHT_SEARCH, PLAIN, SCAN, RUNS };
  const int runs = with_scan ? RUNS : SCAN;
  std::vector<double> taken[RUNS];
  std::vector<const char*> found;
  for (int r = 0; r < rounds; ++r) {
    for (int turn = 0; turn < runs; ++turn) {
      const int which = (turn + r) % runs;
      const Clock::time_point start = Clock::now();
      for (std::size_t i = 0; i < workload.size(); ++i) {
        switch (which) {
          case LEXFIND: {
            lib.find(workload[i].c_str());
            const std::size_t count = static_cast<std::size_t>(lib.get_result_count());
            for (std::size_t k = 0; k < count; ++k) sink += std::strlen(lib.get_result(static_cast<double>(k)));
            break;
          }
          case LEXFIND_SEARCH:
            lib.find(workload[i].c_str());
            break;
          case TIGHT:
            tight.find(parsed[i], found);
            sink += lexfind_bench::read_all(found);
            break;
          case TIGHT_SEARCH:
            tight.find(parsed[i], found);
            sink += found.size();
            break;
          case PLAIN:
            plain.find(parsed[i], found);
            sink += lexfind_bench::read_all(found);
            break;
          default:
            scan.find(parsed[i], found);
            sink += lexfind_bench::read_all(found);
        }
      }
      taken[which].push_back(seconds_since(start) / static_cast<double>(workload.size()));
    }
  }
  times.lexfind = median(taken[LEXFIND]);
  times.lexfind_search = median(taken[LEXFIND_SEARCH]);
  times.tight = median(taken[TIGHT]);
  times.tight_search = median(taken[TIGHT_SEARCH]);
  times.plain = median(taken[PLAIN]);
  times.scan = with_scan ? median(taken[SCAN]) : 0;
  return times;
}

// The crossword workload, its variants and the single crossword patterns, as JSON fields of the
// list.
void crossword_section(const Library& lib, const lexfind::WordIndex& fast,
                       const std::vector<std::string>& words, int rounds, int single_reps) {
  const lexfind_bench::WorkloadSettings settings;
  const std::vector<std::string> workload = lexfind_bench::crossword_workload(words, settings);
  const lexfind_bench::LengthGroups groups(words);
  const lexfind_bench::LengthScan scan(groups);
  const lexfind_bench::PositionBitsets bitsets(groups);
  const lexfind_bench::TightBitsets tight(groups);

  // The same words as the walk, in the same order, for every pattern; the same count as the peers.
  std::size_t identical = 0, same_count = 0;
  std::vector<const char*> found;
  for (std::size_t i = 0; i < workload.size(); ++i) {
    const lexfind::ParsedPattern pattern = lexfind::parse_pattern(workload[i]);
    const std::vector<lexfind::WordId> chosen = lexfind::search_pattern(fast, workload[i]);
    if (chosen == lexfind::walk_trie(fast, pattern, {})) ++identical;
    lib.find(workload[i].c_str());
    const std::size_t count = static_cast<std::size_t>(lib.get_result_count());
    const ScanPattern peer_pattern = parse(workload[i]);
    std::size_t agreeing = count == chosen.size();
    scan.find(peer_pattern, found);
    agreeing += found.size() == count;
    bitsets.find(peer_pattern, found);
    agreeing += found.size() == count;
    tight.find(peer_pattern, found);
    agreeing += found.size() == count;
    same_count += agreeing == 4;
  }

  std::size_t sink = 0;
  const WorkloadTimes main_times = time_workload(lib, fast, workload, scan, bitsets, tight, rounds, true, sink);
  std::fprintf(stderr,
               "   crossword: %zu patterns (%zu by position), %zu listed; per pattern lexfind %.2f us "
               "(search %.2f), tight bitsets %.2f us (search %.2f), plain bitsets %.2f us, length scan "
               "%.2f us; same as the walk %zu, same count %zu (%zu)\n",
               workload.size(), main_times.by_positions, main_times.listed, main_times.lexfind * 1e6,
               main_times.lexfind_search * 1e6, main_times.tight * 1e6, main_times.tight_search * 1e6,
               main_times.plain * 1e6, main_times.scan * 1e6, identical, same_count, sink % 10);
  std::printf("     \"crossword\": {\"patterns\": %zu, \"by_positions\": %zu, \"listed\": %zu, "
              "\"seed\": %u, \"shortest\": %zu, \"longest\": %zu, \"kept\": %.4f, \"rounds\": %d, "
              "\"identical_to_walk\": %zu, \"same_count\": %zu, \"lexfind_s\": %.9f, "
              "\"lexfind_search_s\": %.9f, \"tight_s\": %.9f, \"tight_search_s\": %.9f, "
              "\"bitsets_s\": %.9f, \"scan_s\": %.9f, \"bitset_bytes\": %zu, \"tight_bytes\": %zu, "
              "\"index_bytes\": %zu},\n",
              workload.size(), main_times.by_positions, main_times.listed, settings.seed, settings.shortest,
              settings.longest, settings.kept, rounds, identical, same_count, main_times.lexfind,
              main_times.lexfind_search, main_times.tight, main_times.tight_search, main_times.plain,
              main_times.scan, bitsets.bytes(), tight.bytes(),
              fast.positions.bits.size() * sizeof(lexfind::Bits) +
                  fast.positions.letters.size() * sizeof(lexfind::LetterRows) +
                  fast.positions.positions.size() * sizeof(lexfind::PositionLetters) +
                  fast.positions.lengths.size() * sizeof(lexfind::LengthRows));

  // The workload's variants: fewer or more letters kept, shorter or longer words.
  const struct {
    double kept;
    std::size_t shortest, longest;
  } variants[] = {{0.2, 4, 14}, {0.5, 4, 14}, {1.0 / 3.0, 2, 7}, {1.0 / 3.0, 10, 20}};
  std::printf("     \"variants\": [\n");
  const std::size_t variant_count = sizeof(variants) / sizeof(variants[0]);
  for (std::size_t v = 0; v < variant_count; ++v) {
    lexfind_bench::WorkloadSettings varied = settings;
    varied.kept = variants[v].kept;
    varied.shortest = variants[v].shortest;
    varied.longest = variants[v].longest;
    const std::vector<std::string> patterns = lexfind_bench::crossword_workload(words, varied);
    const WorkloadTimes t = time_workload(lib, fast, patterns, scan, bitsets, tight, rounds, false, sink);
    std::fprintf(stderr,
                 "   variant kept %.2f, %zu-%zu letters: %zu listed; lexfind %.2f us (search %.2f), "
                 "tight bitsets %.2f us (search %.2f), plain bitsets %.2f us\n",
                 varied.kept, varied.shortest, varied.longest, t.listed, t.lexfind * 1e6,
                 t.lexfind_search * 1e6, t.tight * 1e6, t.tight_search * 1e6, t.plain * 1e6);
    std::printf("       {\"kept\": %.4f, \"shortest\": %zu, \"longest\": %zu, \"patterns\": %zu, "
                "\"by_positions\": %zu, \"listed\": %zu, \"lexfind_s\": %.9f, \"lexfind_search_s\": %.9f, "
                "\"tight_s\": %.9f, \"tight_search_s\": %.9f, \"bitsets_s\": %.9f}%s\n",
                varied.kept, varied.shortest, varied.longest, patterns.size(), t.by_positions, t.listed,
                t.lexfind, t.lexfind_search, t.tight, t.tight_search, t.plain,
                v + 1 < variant_count ? "," : "");
  }
  std::printf("     ],\n");

  // Single patterns, warm: each engine runs the pattern twice in its turn, the second timed.
  std::printf("     \"single\": [\n");
  const std::size_t single_count = sizeof(SINGLE_PATTERNS) / sizeof(SINGLE_PATTERNS[0]);
  for (std::size_t q = 0; q < single_count; ++q) {
    const std::string pattern = SINGLE_PATTERNS[q];
    const ScanPattern peer_pattern = parse(pattern);
    // Whole (search and reading every result) and the search alone: lexfind, the plain bitsets,
    // the length scan, the tight bitsets.
    std::vector<double> times[4], search_times[4];
    std::size_t results = 0;
    for (int r = 0; r < single_reps; ++r) {
      for (int which = 0; which < 4; ++which) {
        for (int twice = 0; twice < 2; ++twice) {
          const Clock::time_point start = Clock::now();
          Clock::time_point searched;
          if (which == 0) {
            lib.find(pattern.c_str());
            searched = Clock::now();
            results = static_cast<std::size_t>(lib.get_result_count());
            for (std::size_t k = 0; k < results; ++k) sink += std::strlen(lib.get_result(static_cast<double>(k)));
          } else {
            if (which == 1) bitsets.find(peer_pattern, found);
            if (which == 2) scan.find(peer_pattern, found);
            if (which == 3) tight.find(peer_pattern, found);
            searched = Clock::now();
            sink += lexfind_bench::read_all(found);
          }
          if (twice == 1) {
            times[which].push_back(seconds_since(start));
            search_times[which].push_back(std::chrono::duration<double>(searched - start).count());
          }
        }
      }
    }
    const bool same = lexfind::search_pattern(fast, pattern) ==
                      lexfind::walk_trie(fast, lexfind::parse_pattern(pattern), {});
    std::fprintf(stderr,
                 "   %-14s %6zu results  lexfind %8.2f us (lx_find %.2f)  tight %8.2f us (search %.2f)  "
                 "plain %8.2f us  length scan %8.2f us%s\n",
                 pattern.c_str(), results, median(times[0]) * 1e6, median(search_times[0]) * 1e6,
                 median(times[3]) * 1e6, median(search_times[3]) * 1e6, median(times[1]) * 1e6,
                 median(times[2]) * 1e6, same ? "" : "  DIFFERENT FROM THE WALK");
    std::printf("       {\"pattern\": \"%s\", \"results\": %zu, \"lexfind_s\": %.9f, "
                "\"bitsets_s\": %.9f, \"scan_s\": %.9f, \"tight_s\": %.9f, \"lexfind_search_s\": %.9f, "
                "\"bitsets_search_s\": %.9f, \"tight_search_s\": %.9f, \"same_walk\": %s}%s\n",
                pattern.c_str(), results, median(times[0]), median(times[1]), median(times[2]),
                median(times[3]), median(search_times[0]), median(search_times[1]),
                median(search_times[3]), same ? "true" : "false", q + 1 < single_count ? "," : "");
  }
  std::printf("     ],\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string library;
  std::string baseline_library;
  int reps = 5;
  int query_reps = 15;
  std::vector<std::pair<std::string, std::string>> lists;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--peak" && a + 3 < argc) return peak_mode(argv[a + 1], argv[a + 2], argv[a + 3]);
    if (arg == "--library" && a + 1 < argc) {
      library = argv[++a];
    } else if (arg == "--baseline" && a + 1 < argc) {
      baseline_library = argv[++a];
    } else if (arg == "--reps" && a + 1 < argc) {
      reps = std::atoi(argv[++a]);
    } else if (arg == "--query-reps" && a + 1 < argc) {
      query_reps = std::atoi(argv[++a]);
    } else {
      const std::size_t eq = arg.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr,
                     "usage: lexfind_bench --library PATH --baseline PATH [--reps N] NAME=FILE...\n");
        return 2;
      }
      lists.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
  }
  char self[4096];
  const ssize_t self_length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (self_length <= 0) return 2;
  self[self_length] = '\0';
  if (library.empty() || baseline_library.empty()) return 2;
  Library lib = open_library("lexfind_bench", library);
  Library baseline = open_library("lexfind_bench", baseline_library);

  std::printf("{\n  \"node_bytes\": %zu, \"literal_node_bytes\": %zu,\n  \"lists\": [\n",
              sizeof(lexfind::TrieNode), sizeof(lexfind_literal::Node));
  for (std::size_t l = 0; l < lists.size(); ++l) {
    const std::string& name = lists[l].first;
    const std::string& file = lists[l].second;
    std::fprintf(stderr, "== %s (%s)\n", name.c_str(), file.c_str());
    const std::string bytes = read_file(file);
    const std::vector<std::string> words = lexfind_literal::split_lines(bytes.data(), bytes.size());

    // Load in a fresh process each time, as a host loads its list at start-up, alternating which
    // goes first; and, in this process, one load after the other (memory that the process freed
    // a moment ago is cheaper to touch again than fresh memory).
    std::vector<double> fast_load, literal_load, baseline_load, fast_peaks, literal_peaks,
        baseline_peaks;
    for (int r = 0; r < reps; ++r) {
      for (int turn = 0; turn < 3; ++turn) {
        const int which = (turn + r) % 3;  // each goes first, second and third in turn
        const ChildLoad child = load_in_child(self, which == 1 ? "literal" : "lexfind",
                                              which == 2 ? baseline_library : library, file);
        if (child.seconds < 0) return 1;
        (which == 0 ? fast_load : which == 1 ? literal_load : baseline_load).push_back(child.seconds);
        (which == 0 ? fast_peaks : which == 1 ? literal_peaks : baseline_peaks)
            .push_back(static_cast<double>(child.peak_kib));
      }
    }
    const long fast_peak = static_cast<long>(median(fast_peaks));
    const long literal_peak = static_cast<long>(median(literal_peaks));
    const long baseline_peak = static_cast<long>(median(baseline_peaks));
    std::vector<double> fast_warm, literal_warm;
    for (int r = 0; r < reps; ++r) {
      for (int turn = 0; turn < 2; ++turn) {
        if ((turn + r) % 2 == 0) {
          const Clock::time_point start = Clock::now();
          if (lib.load(file.c_str()) != 1.0) return 1;
          fast_warm.push_back(seconds_since(start));
        } else {
          const Clock::time_point start = Clock::now();
          {
            lexfind_literal::Index index;
            lexfind_literal::load_word_list(index, file.c_str());
          }
          literal_warm.push_back(seconds_since(start));
        }
      }
    }
    std::fprintf(stderr, "   load, fresh process: lexfind %.3f s, literal %.3f s, baseline %.3f s (runs:",
                 median(fast_load), median(literal_load), median(baseline_load));
    for (int r = 0; r < reps; ++r) {
      std::fprintf(stderr, " %.3f/%.3f/%.3f", fast_load[r], literal_load[r], baseline_load[r]);
    }
    std::fprintf(stderr, ")\n   load, one process: lexfind %.3f s, literal %.3f s (runs:",
                 median(fast_warm), median(literal_warm));
    for (int r = 0; r < reps; ++r) std::fprintf(stderr, " %.3f/%.3f", fast_warm[r], literal_warm[r]);
    std::fprintf(stderr, ")\n   peak: lexfind %ld KiB, literal %ld KiB, baseline %ld KiB\n", fast_peak,
                 literal_peak, baseline_peak);

    // The same trie, path by path. Both stay for the queries: their walks are timed alone too.
    lexfind::WordIndex fast;
    lexfind::load_word_list(fast, file.c_str());
    lexfind_literal::Index literal;
    lexfind_literal::load_word_list(literal, file.c_str());
    const std::string difference = lexfind_test::trie_difference(fast.trie, fast.words->row_words, literal.nodes);
    const std::size_t node_count = literal.nodes.size();
    std::fprintf(stderr, "   trie: %s\n", difference.empty() ? "identical" : difference.c_str());

    // Queries. lib and baseline hold this list now.
    if (lib.load(file.c_str()) != 1.0 || baseline.load(file.c_str()) != 1.0) return 1;
    std::fprintf(stderr, "   huge pages in use: %ld KiB\n",
                 status_kib("/proc/self/smaps_rollup", "AnonHugePages:"));
    std::printf("    {\"name\": \"%s\", \"file\": \"%s\", \"words\": %zu, \"bytes\": %zu, "
                "\"nodes\": %zu, \"trie_identical\": %s, \"trie_difference\": \"%s\",\n",
                json_escape(name).c_str(), json_escape(file).c_str(), words.size(), bytes.size(),
                node_count, difference.empty() ? "true" : "false", json_escape(difference).c_str());
    std::printf("     \"load_lexfind_s\": %.6f, \"load_literal_s\": %.6f, "
                "\"peak_lexfind_kib\": %ld, \"peak_literal_kib\": %ld,\n"
                "     \"load_baseline_s\": %.6f, \"peak_baseline_kib\": %ld,\n",
                median(fast_load), median(literal_load), fast_peak, literal_peak,
                median(baseline_load), baseline_peak);
    std::printf("     \"load_runs\": [");
    for (int r = 0; r < reps; ++r) {
      std::printf("%s[%.6f, %.6f, %.6f]", r ? ", " : "", fast_load[r], literal_load[r], baseline_load[r]);
    }
    std::printf("],\n     \"load_one_process_lexfind_s\": %.6f, \"load_one_process_literal_s\": %.6f,\n",
                median(fast_warm), median(literal_warm));
    std::printf("     \"load_one_process_runs\": [");
    for (int r = 0; r < reps; ++r) {
      std::printf("%s[%.6f, %.6f]", r ? ", " : "", fast_warm[r], literal_warm[r]);
    }
    std::printf("],\n");
    crossword_section(lib, fast, words, reps, query_reps);
    std::printf("     \"queries\": [\n");
    const std::size_t pattern_count = sizeof(lexfind_bench::PATTERNS) / sizeof(lexfind_bench::PATTERNS[0]);
    // What each pattern's runs found and took, over every load.
    struct PatternRuns {
      std::string pattern;
      ScanPattern scan;
      int reps = 0;  // in all, set by its first run
      int done = 0;
      std::vector<double> fast_time, baseline_time, scan_time, walk_time, literal_walk_time;
      // Each repetition's lexfind time against the baseline's of the same repetition, and against
      // the scan right before it: runs next to each other share the machine's speed of the moment,
      // which wanders by up to 2x over minutes.
      std::vector<double> against_baseline, against_scan;
      bool same_ids = true;
      std::size_t fast_count = 0, scan_count = 0;
      std::set<std::string> scan_set;
    };
    std::vector<PatternRuns> all(pattern_count);
    // The scan keeps its list of pointers from one query to the next, as a careful host does: a
    // fresh one would be memory touched for the first time at every query.
    std::vector<const char*> found;
    std::size_t scanned = 0;  // the bytes the scans read, printed so that no read is left out
    for (std::size_t q = 0; q < pattern_count; ++q) {
      all[q].pattern = lexfind_bench::PATTERNS[q];
      all[q].scan = parse(all[q].pattern);
      all[q].reps = query_reps;
    }
    // Where each library's index lies in memory, and so which of its lines the caches keep apart
    // from the other's, changes with every load, and moves a pattern of a few microseconds by a
    // fifth either way: the repetitions are shared among nine loads of both libraries.
    constexpr int LOADS = 9;
    for (int load = 0; load < LOADS; ++load) {
      if (load > 0) {
        const bool baseline_first = load % 2 == 1;
        if ((baseline_first ? baseline : lib).load(file.c_str()) != 1.0 ||
            (baseline_first ? lib : baseline).load(file.c_str()) != 1.0) {
          return 1;
        }
      }
      for (PatternRuns& runs : all) {
        const std::string& pattern = runs.pattern;
        // Each library's turn comes right after a scan, whose pass over the words leaves the
        // caches as other work of a host would.
        auto run_scan = [&](int r) {
          const Clock::time_point start = Clock::now();
          found.clear();
          for (const std::string& word : words) {
            if (scan_match(word, runs.scan)) found.push_back(word.c_str());
          }
          for (const char* word : found) scanned += std::strlen(word);
          runs.scan_time.push_back(seconds_since(start));
          runs.scan_count = found.size();
          if (r == 0) runs.scan_set.insert(found.begin(), found.end());
        };
        // lx_find and reading every result: the time, the count and the bytes read.
        auto run_library = [&](const Library& library, std::vector<double>& times, std::size_t& count,
                               std::size_t& sum) {
          const Clock::time_point start = Clock::now();
          library.find(pattern.c_str());
          count = static_cast<std::size_t>(library.get_result_count());
          sum = 0;
          for (std::size_t i = 0; i < count; ++i) {
            sum += std::strlen(library.get_result(static_cast<double>(i)));
          }
          times.push_back(seconds_since(start));
        };
        // A pattern of a few microseconds, cold, moves by half from one run to the next with what
        // else the machine's caches hold: it runs five times as often (the scans between its runs
        // take a millisecond), and the two libraries take turns to go first.
        for (int r = runs.done; r < runs.reps * (load + 1) / LOADS; ++r) {
          std::size_t fast_sum = 0, baseline_count = 0, baseline_sum = 0;
          if (r % 2 == 0) {
            run_scan(r);
            run_library(lib, runs.fast_time, runs.fast_count, fast_sum);
            run_scan(r);
            run_library(baseline, runs.baseline_time, baseline_count, baseline_sum);
          } else {
            run_scan(r);
            run_library(baseline, runs.baseline_time, baseline_count, baseline_sum);
            run_scan(r);
            run_library(lib, runs.fast_time, runs.fast_count, fast_sum);
          }
          const double fast_now = runs.fast_time.back();
          runs.against_baseline.push_back(fast_now / runs.baseline_time.back());
          runs.against_scan.push_back(fast_now / runs.scan_time[runs.scan_time.size() - (r % 2 == 0 ? 2 : 1)]);
          if (r == 0 && runs.fast_time[0] < 50e-6) runs.reps = 5 * query_reps;
          if (baseline_count != runs.fast_count || baseline_sum != fast_sum) runs.same_ids = false;
          {
            // The walks alone, up to word indices: this build's and the first version's.
            const Clock::time_point start = Clock::now();
            const std::vector<lexfind::WordId> ids = lexfind::search_pattern(fast, pattern);
            runs.walk_time.push_back(seconds_since(start));
            const Clock::time_point literal_start = Clock::now();
            const std::vector<std::uint32_t> literal_ids =
                lexfind_literal::search_ids(literal.nodes, pattern);
            runs.literal_walk_time.push_back(seconds_since(literal_start));
            if (ids != literal_ids) runs.same_ids = false;
          }
          runs.done = r + 1;
        }
      }
    }
    std::fprintf(stderr, "   the scans read %zu bytes\n", scanned);
    for (std::size_t q = 0; q < pattern_count; ++q) {
      const PatternRuns& runs = all[q];
      const std::string& pattern = runs.pattern;
      lib.find(pattern.c_str());
      std::set<std::string> fast_set;
      for (std::size_t i = 0; i < runs.fast_count; ++i) {
        fast_set.insert(lib.get_result(static_cast<double>(i)));
      }
      const std::string expression = grep_expression(pattern);
      const int grep_reps = std::max(3, query_reps / 3);
      std::vector<double> grep_time;
      for (int r = 0; r < grep_reps; ++r) grep_time.push_back(run_grep(expression, file));
      const long grep_lines = grep_count(expression, file);
      const bool same = fast_set == runs.scan_set;
      std::fprintf(stderr,
                   "   %-10s %7zu results  lexfind %9.1f us (walk %9.1f)  baseline %9.1f us  first "
                   "version's walk %9.1f us  scan %9.1f us  grep %9.1f us%s%s\n",
                   pattern.c_str(), runs.fast_count, median(runs.fast_time) * 1e6,
                   median(runs.walk_time) * 1e6, median(runs.baseline_time) * 1e6,
                   median(runs.literal_walk_time) * 1e6,
                   median(runs.scan_time) * 1e6, median(grep_time) * 1e6, same ? "" : "  DIFFERENT WORDS",
                   runs.same_ids ? "" : "  DIFFERENT WALK");
      std::printf("       {\"pattern\": \"%s\", \"grep\": \"%s\", \"results\": %zu, \"scan_results\": %zu, "
                  "\"grep_lines\": %ld, \"same_words\": %s, \"lexfind_s\": %.9f, \"scan_s\": %.9f, "
                  "\"grep_s\": %.9f, \"walk_s\": %.9f, \"literal_walk_s\": %.9f, \"baseline_s\": %.9f, "
                  "\"against_baseline\": %.6f, \"against_scan\": %.6f, \"same_walk\": %s}%s\n",
                  json_escape(pattern).c_str(), json_escape(expression).c_str(), runs.fast_count,
                  runs.scan_count, grep_lines, same ? "true" : "false", median(runs.fast_time),
                  median(runs.scan_time), median(grep_time), median(runs.walk_time),
                  median(runs.literal_walk_time), median(runs.baseline_time),
                  median(runs.against_baseline), median(runs.against_scan),
                  runs.same_ids ? "true" : "false", q + 1 < pattern_count ? "," : "");
    }
    std::printf("     ]}%s\n", l + 1 < lists.size() ? "," : "");
    std::fflush(stdout);
  }
  std::printf("  ]\n}\n");
  return 0;
}
