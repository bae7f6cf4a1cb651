// cli/lexfind_cli.cpp: lexfind on the command line, one more host of the library.
// docs/command-line.md is the description of its command line, which the Python and Node.js hosts
// share; this file follows it.
//
//   lexfind [OPTION...] --words FILE [PATTERN...]
//   lexfind [OPTION...] FILE [PATTERN...]
//   lexfind --help | --version
//
// It loads its libraries at run time from its own folder, as a game does. A plain search (no
// option but --words, --count and --time) goes through the four exports of liblexfind.so and is
// their reference: its output is what it has always been. Any other option is answered by the
// handle-based liblexfind_api.so, each option one call of it; the host matches nothing itself.
// The handle-based library is also what names the reason a word list cannot be read.
//
// --version prints the version of the header it was built with (include/lexfind.h), which is the
// version of the libraries built beside it, and loads nothing.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "lexfind.h"      // for the version only: the functions come from the loaded library
#include "lexfind_api.h"  // the constants and the types of the functions loaded by name

namespace {

const char USAGE[] =
    "usage: lexfind [OPTION...] --words FILE [PATTERN...]\n"
    "       lexfind [OPTION...] FILE [PATTERN...]\n"
    "       lexfind --help | --version\n"
    "Prints the words of the list FILE that each PATTERN lists, one a line, in the library's\n"
    "order. With no PATTERN, reads the patterns from standard input, one a line. Patterns such\n"
    "as c%t, ca*, *ing, *an*; include/lexfind_api.h tells both syntaxes and the orders.\n"
    "\n"
    "  --words FILE        the word list (else the first argument that is not an option)\n"
    "  --count             print each pattern, a tab and how many words it lists, instead\n"
    "  --time              print the load and search times on standard error\n"
    "  --scored            the list's lines are word;score (a line with no score fails the\n"
    "                      load, naming the line, unless --default-score is given)\n"
    "  --separator C       the byte between word and score instead of ';' (with --scored);\n"
    "                      tab and space are spelt tab and space\n"
    "  --default-score N   the score of a line that has none (with --scored)\n"
    "  --fold-case         the list's A to Z are the letters a to z, and the patterns' too\n"
    "  --extended          the richer syntax: ? . [a-e] [^abc] @ (vowel) # (consonant), and\n"
    "                      * anywhere; the pattern matches a word's letters whole\n"
    "  --min-score N       leave out the words whose score is below N (with --scored)\n"
    "  --by-score          highest score first, ties in the pattern's order (with --scored)\n"
    "  --limit K           only the first K words of the order\n"
    "  --exclude FILE      leave out the list's lines whose word is a line of FILE\n"
    "  --scores            print each word, a tab and its score (with --scored)\n"
    "  --letters           for a pattern without *, print for each position N a line\n"
    "                      \"N: a=COUNT ...\" (the letters the words listed have there), then\n"
    "                      \"total: COUNT\"\n"
    "  --help, -h          print this and stop\n"
    "  --version           print the version and stop\n"
    "  --                  every argument after it is the list or a pattern\n"
    "Exit status: 0 when every pattern was answered; 1 when the list or the --exclude file\n"
    "could not be read, a library could not be loaded, or a pattern was refused or its search\n"
    "failed; 2 for a command line it cannot take. docs/command-line.md tells it all.\n";

// ---- The command line ----

struct Options {
  std::string words;  // the word list's path
  bool has_words = false;
  bool count_only = false;
  bool time = false;
  bool help = false;
  bool version = false;
  // The options of the handle-based library.
  bool scored = false;
  bool has_separator = false;
  int separator = ';';
  std::string separator_text;  // as given, for a message
  bool has_default_score = false;
  std::int32_t default_score = 0;
  bool fold_case = false;
  bool extended = false;
  bool has_min_score = false;
  std::int32_t min_score = 0;
  bool by_score = false;
  bool has_limit = false;
  std::size_t limit = 0;
  bool has_exclude = false;
  std::string exclude;
  bool scores = false;
  bool letters = false;
  std::vector<std::string> patterns;

  bool needs_api() const {
    return scored || has_separator || has_default_score || fold_case || extended || has_min_score ||
           by_score || has_limit || has_exclude || scores || letters;
  }
};

// The digits 0 to 9 and nothing else, at most `most`, into `value`.
bool parse_digits(const std::string& text, std::size_t from, unsigned long long most,
                  unsigned long long& value) {
  if (from == text.size()) return false;
  value = 0;
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    const unsigned digit = static_cast<unsigned>(text[at] - '0');
    if (value > (most - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// A score in the form the library reads one in a scored list: "-", "+" or neither, then the digits
// 0 to 9 and nothing else, within 32 bits.
bool parse_score(const std::string& text, std::int32_t& score) {
  const bool negative = !text.empty() && text[0] == '-';
  const bool sign = negative || (!text.empty() && text[0] == '+');
  const unsigned long long most = negative ? 2147483648ull : 2147483647ull;
  unsigned long long magnitude = 0;
  if (!parse_digits(text, sign ? 1 : 0, most, magnitude)) return false;
  const long long value =
      negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  score = static_cast<std::int32_t>(value);
  return true;
}

// A limit: the digits 0 to 9 and nothing else.
bool parse_limit(const std::string& text, std::size_t& limit) {
  unsigned long long value = 0;
  if (!parse_digits(text, 0, std::numeric_limits<std::size_t>::max(), value)) return false;
  limit = static_cast<std::size_t>(value);
  return true;
}

// The command line into `options`; a fault, the first one, into `error` (one line, without the
// program's name). Parsing goes on after a fault so that --help is seen wherever it stands.
void parse_options(int argc, char** argv, Options& options, std::string& error) {
  std::vector<std::string> free_arguments;
  bool options_end = false;
  auto fault = [&error](const std::string& text) {
    if (error.empty()) error = text;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options_end || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (!options_end && arg == "-h") {
        options.help = true;
      } else {
        free_arguments.push_back(arg);
      }
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    // --name VALUE or --name=VALUE
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const bool inline_value = equals != std::string::npos;
    const std::string given_value = inline_value ? arg.substr(equals + 1) : std::string();
    auto flag = [&](bool& field) {
      if (inline_value) {
        fault(name + " takes no value");
      } else {
        field = true;
      }
    };
    auto value = [&](std::string& into) {
      if (inline_value) {
        into = given_value;
        return true;
      }
      if (i + 1 >= argc) {
        fault(name + " needs a value");
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (name == "--words") {
      if (value(text)) {
        options.words = text;
        options.has_words = true;
      }
    } else if (name == "--count") {
      flag(options.count_only);
    } else if (name == "--time") {
      flag(options.time);
    } else if (name == "--help") {
      flag(options.help);
    } else if (name == "--version") {
      flag(options.version);
    } else if (name == "--scored") {
      flag(options.scored);
    } else if (name == "--fold-case") {
      flag(options.fold_case);
    } else if (name == "--extended") {
      flag(options.extended);
    } else if (name == "--by-score") {
      flag(options.by_score);
    } else if (name == "--scores") {
      flag(options.scores);
    } else if (name == "--letters") {
      flag(options.letters);
    } else if (name == "--separator") {
      if (value(text)) {
        options.has_separator = true;
        options.separator_text = text;
        if (text == "tab") {
          options.separator = '\t';
        } else if (text == "space") {
          options.separator = ' ';
        } else if (text.size() == 1) {
          options.separator = static_cast<unsigned char>(text[0]);
        } else {
          fault("--separator " + text + ": not one byte (tab and space are spelt tab and space)");
        }
      }
    } else if (name == "--default-score") {
      if (value(text)) {
        options.has_default_score = true;
        if (!parse_score(text, options.default_score)) {
          fault("--default-score " + text + ": not a whole number from -2147483648 to 2147483647");
        }
      }
    } else if (name == "--min-score") {
      if (value(text)) {
        options.has_min_score = true;
        if (!parse_score(text, options.min_score)) {
          fault("--min-score " + text + ": not a whole number from -2147483648 to 2147483647");
        }
      }
    } else if (name == "--limit") {
      if (value(text)) {
        options.has_limit = true;
        if (!parse_limit(text, options.limit)) {
          fault("--limit " + text + ": not a whole number, 0 or more");
        }
      }
    } else if (name == "--exclude") {
      if (value(text)) {
        options.exclude = text;
        options.has_exclude = true;
      }
    } else {
      fault("unknown option " + name + " (lexfind --help lists the options)");
    }
  }
  if (!error.empty() || options.help || options.version) return;

  // The list: --words, else the first free argument.
  std::size_t first_pattern = 0;
  if (!options.has_words) {
    if (free_arguments.empty()) {
      fault("needs a word list: --words FILE, or FILE before the patterns");
      return;
    }
    options.words = free_arguments[0];
    first_pattern = 1;
  }
  options.patterns.assign(free_arguments.begin() + static_cast<std::ptrdiff_t>(first_pattern),
                          free_arguments.end());

  // Options that need another, and outputs that exclude each other.
  const struct {
    bool given;
    const char* name;
  } need_scored[] = {{options.has_separator, "--separator"},
                     {options.has_default_score, "--default-score"},
                     {options.has_min_score, "--min-score"},
                     {options.by_score, "--by-score"},
                     {options.scores, "--scores"}};
  for (const auto& option : need_scored) {
    if (option.given && !options.scored) {
      fault(std::string(option.name) + " needs --scored");
      return;
    }
  }
  if (options.letters && options.count_only) fault("--letters and --count exclude each other");
  if (options.letters && options.scores) fault("--letters and --scores exclude each other");
  if (options.count_only && options.scores) fault("--count and --scores exclude each other");
}

// ---- Places, times and output ----

using Clock = std::chrono::steady_clock;

double elapsed_ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

std::string own_folder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return ".";
  std::string self(path.data(), static_cast<std::size_t>(length));
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

// The library `name` beside the program, or NULL, told unless `quiet`.
void* open_beside(const char* name, std::string& path, bool quiet = false) {
  path = own_folder() + "/" + name;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr && !quiet) {
    std::cerr << "lexfind: cannot load " << path << ": " << dlerror() << "\n";
  }
  return handle;
}

void print_time(const Options& options, const std::string& pattern, std::size_t count,
                Clock::time_point start) {
  if (!options.time) return;
  std::cerr << "lexfind: " << pattern << ": " << static_cast<unsigned long>(count) << " results in "
            << elapsed_ms(start) << " ms\n";
}

// ---- The handle-based library, loaded by name ----

struct Api {
  const char* (*status_text)(int);
  int (*list_open)(const char*, lexfind_list**);
  int (*list_open_with)(const char*, unsigned, int, std::int32_t, lexfind_list**, std::size_t*);
  std::size_t (*list_size)(const lexfind_list*);
  const char* (*list_word)(const lexfind_list*, std::size_t, std::size_t*);
  void (*list_close)(lexfind_list*);
  int (*results_create)(lexfind_results**);
  void (*results_free)(lexfind_results*);
  int (*results_text)(lexfind_results*, const char**, const std::size_t**, std::size_t*);
  int (*results_scores)(const lexfind_results*, const std::int32_t**, std::size_t*);
  int (*results_letters)(const lexfind_results*, const std::uint32_t**, std::size_t*, std::size_t*);
  int (*query_create)(lexfind_query**);
  void (*query_free)(lexfind_query*);
  int (*query_set_syntax)(lexfind_query*, int);
  int (*query_set_order)(lexfind_query*, int);
  int (*query_set_min_score)(lexfind_query*, int, std::int32_t);
  int (*query_set_limit)(lexfind_query*, std::size_t);
  int (*query_set_excluded)(lexfind_query*, const lexfind_lines*);
  int (*lines_create)(lexfind_lines**);
  void (*lines_free)(lexfind_lines*);
  int (*lines_add)(lexfind_lines*, std::size_t);
  int (*search)(const lexfind_list*, const char*, std::size_t, const lexfind_query*,
                lexfind_results*, std::size_t*);
  int (*search_count)(const lexfind_list*, const char*, std::size_t, const lexfind_query*,
                      std::size_t*, std::size_t*);
  int (*letters)(const lexfind_list*, const char*, std::size_t, const lexfind_query*,
                 lexfind_results*, std::size_t*);
};

// `all`: every function of Api, each one missing told; else, quietly, only the three a plain
// search needs to name a load's fault.
bool open_api(Api& api, bool all) {
  std::string path;
  void* handle = open_beside("liblexfind_api.so", path, !all);
  if (handle == nullptr) return false;
  const char* missing = nullptr;  // the first function needed that the library lacks
  auto bind = [&](auto& function, const char* name, bool needed) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (function == nullptr && needed && missing == nullptr) missing = name;
  };
  bind(api.status_text, "lexfind_status_text", true);
  bind(api.list_open, "lexfind_list_open", true);
  bind(api.list_open_with, "lexfind_list_open_with", all);
  bind(api.list_size, "lexfind_list_size", all);
  bind(api.list_word, "lexfind_list_word", all);
  bind(api.list_close, "lexfind_list_close", true);
  bind(api.results_create, "lexfind_results_create", all);
  bind(api.results_free, "lexfind_results_free", all);
  bind(api.results_text, "lexfind_results_text", all);
  bind(api.results_scores, "lexfind_results_scores", all);
  bind(api.results_letters, "lexfind_results_letters", all);
  bind(api.query_create, "lexfind_query_create", all);
  bind(api.query_free, "lexfind_query_free", all);
  bind(api.query_set_syntax, "lexfind_query_set_syntax", all);
  bind(api.query_set_order, "lexfind_query_set_order", all);
  bind(api.query_set_min_score, "lexfind_query_set_min_score", all);
  bind(api.query_set_limit, "lexfind_query_set_limit", all);
  bind(api.query_set_excluded, "lexfind_query_set_excluded", all);
  bind(api.lines_create, "lexfind_lines_create", all);
  bind(api.lines_free, "lexfind_lines_free", all);
  bind(api.lines_add, "lexfind_lines_add", all);
  bind(api.search, "lexfind_search", all);
  bind(api.search_count, "lexfind_search_count", all);
  bind(api.letters, "lexfind_letters", all);
  if (missing != nullptr && all) {
    std::cerr << "lexfind: " << path << " lacks " << missing
              << " (a library older than this host)\n";
  }
  return missing == nullptr;
}

bool is_pattern_fault(int status) {
  return status == LEXFIND_ERROR_PATTERN_BYTE || status == LEXFIND_ERROR_PATTERN_SET ||
         status == LEXFIND_ERROR_PATTERN_RANGE || status == LEXFIND_ERROR_PATTERN_EMPTY ||
         status == LEXFIND_ERROR_PATTERN_STAR;
}

// What the handle-based library holds for one run: the list, the query, the lines left out and
// the result object. Freed in the order that keeps the query's pointer to the lines valid.
struct Session {
  const Api& api;
  lexfind_list* list = nullptr;
  lexfind_query* query = nullptr;
  lexfind_lines* excluded = nullptr;
  lexfind_results* results = nullptr;

  explicit Session(const Api& functions) : api(functions) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (results != nullptr) api.results_free(results);
    if (query != nullptr) api.query_free(query);
    if (excluded != nullptr) api.lines_free(excluded);
    if (list != nullptr) api.list_close(list);
  }
};

// A call's failure, told; false.
bool failed_call(const Api& api, const char* what, int status) {
  std::cerr << "lexfind: " << what << ": " << api.status_text(status) << "\n";
  return false;
}

// Opens the word list with the options given. `status` is the exit status on failure.
bool open_list(const Options& options, Session& session, int& status) {
  unsigned flags = 0;
  if (options.scored) flags |= LEXFIND_OPEN_SCORED;
  if (options.has_default_score) flags |= LEXFIND_OPEN_DEFAULT_SCORE;
  if (options.fold_case) flags |= LEXFIND_OPEN_FOLD_CASE;
  std::size_t failed_line = 0;
  const Clock::time_point start = Clock::now();
  const int opened = session.api.list_open_with(options.words.c_str(), flags, options.separator,
                                                options.default_score, &session.list, &failed_line);
  if (opened == LEXFIND_OK) {
    if (options.time) {
      std::cerr << "lexfind: loaded " << options.words << " in " << elapsed_ms(start) << " ms\n";
    }
    return true;
  }
  if (opened == LEXFIND_ERROR_ARGUMENT && options.has_separator) {
    // The path is there and the options are known ones: the separator is what the library refuses.
    std::cerr << "lexfind: --separator " << options.separator_text
              << ": not a separator a scored list can take (" << session.api.status_text(opened)
              << ")\n";
    status = 2;
    return false;
  }
  std::cerr << "lexfind: cannot read the word list " << options.words << ": ";
  if (opened == LEXFIND_ERROR_SCORE) std::cerr << "line " << failed_line << ": ";
  std::cerr << session.api.status_text(opened) << "\n";
  status = 1;
  return false;
}

// Leaves out the lines of the list whose word is, byte for byte, a line of the --exclude file,
// which is read as a plain word list is (every LF-ended line, CR bytes dropped).
bool exclude_lines(const Options& options, Session& session) {
  const Api& api = session.api;
  lexfind_list* exclude = nullptr;
  const int opened = api.list_open(options.exclude.c_str(), &exclude);
  if (opened != LEXFIND_OK) {
    std::cerr << "lexfind: cannot read the --exclude file " << options.exclude << ": "
              << api.status_text(opened) << "\n";
    return false;
  }
  std::unordered_set<std::string_view> left_out;
  const std::size_t exclude_size = api.list_size(exclude);
  for (std::size_t line = 0; line < exclude_size; ++line) {
    std::size_t length = 0;
    const char* word = api.list_word(exclude, line, &length);
    left_out.emplace(word, length);
  }
  int status = api.lines_create(&session.excluded);
  const std::size_t size = api.list_size(session.list);
  for (std::size_t line = 0; status == LEXFIND_OK && line < size && !left_out.empty(); ++line) {
    std::size_t length = 0;
    const char* word = api.list_word(session.list, line, &length);
    if (left_out.count(std::string_view(word, length)) != 0) {
      status = api.lines_add(session.excluded, line);
    }
  }
  api.list_close(exclude);  // the set of words pointed into it
  if (status == LEXFIND_OK) status = api.query_set_excluded(session.query, session.excluded);
  return status == LEXFIND_OK || failed_call(api, "--exclude", status);
}

// The query: one call for each option given.
bool make_query(const Options& options, Session& session) {
  const Api& api = session.api;
  int status = api.query_create(&session.query);
  if (status != LEXFIND_OK) return failed_call(api, "a query", status);
  lexfind_query* query = session.query;
  // The call of an option given; false, told, when it fails.
  auto set = [&api](bool given, const char* name, auto call) {
    if (!given) return true;
    const int set_status = call();
    return set_status == LEXFIND_OK || failed_call(api, name, set_status);
  };
  if (!set(options.extended, "--extended",
           [&] { return api.query_set_syntax(query, LEXFIND_SYNTAX_EXTENDED); }) ||
      !set(options.by_score, "--by-score",
           [&] { return api.query_set_order(query, LEXFIND_ORDER_SCORE); }) ||
      !set(options.has_min_score, "--min-score",
           [&] { return api.query_set_min_score(query, 1, options.min_score); }) ||
      !set(options.has_limit, "--limit",
           [&] { return api.query_set_limit(query, options.limit); })) {
    return false;
  }
  if (options.has_exclude && !exclude_lines(options, session)) return false;
  status = api.results_create(&session.results);
  return status == LEXFIND_OK || failed_call(api, "a result object", status);
}

// A search's failure, told: the byte offset of a pattern's fault.
bool failed_search(const Api& api, const std::string& pattern, int status, std::size_t offset) {
  std::cerr << "lexfind: " << pattern << ": ";
  if (is_pattern_fault(status)) std::cerr << "byte offset " << offset << ": ";
  std::cerr << api.status_text(status) << "\n";
  return false;
}

bool print_letters(const Options& options, Session& session, const std::string& pattern) {
  const Api& api = session.api;
  const Clock::time_point start = Clock::now();
  std::size_t offset = 0;
  int status = api.letters(session.list, pattern.data(), pattern.size(), session.query,
                           session.results, &offset);
  if (status != LEXFIND_OK) return failed_search(api, pattern, status, offset);
  const std::uint32_t* counts = nullptr;
  std::size_t positions = 0;
  std::size_t total = 0;
  status = api.results_letters(session.results, &counts, &positions, &total);
  if (status != LEXFIND_OK) return failed_search(api, pattern, status, 0);
  print_time(options, pattern, total, start);
  std::string out;
  for (std::size_t position = 0; position < positions; ++position) {
    out += std::to_string(position + 1) + ":";
    for (int letter = 0; letter < 26; ++letter) {
      const std::uint32_t count = counts[position * 26 + static_cast<std::size_t>(letter)];
      if (count == 0) continue;
      out += ' ';
      out += static_cast<char>('a' + letter);
      out += '=' + std::to_string(count);
    }
    out += '\n';
  }
  out += "total: " + std::to_string(total) + "\n";
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  return true;
}

bool print_words(const Options& options, Session& session, const std::string& pattern) {
  const Api& api = session.api;
  const Clock::time_point start = Clock::now();
  std::size_t offset = 0;
  if (options.count_only) {
    std::size_t count = 0;
    const int status = api.search_count(session.list, pattern.data(), pattern.size(), session.query,
                                        &count, &offset);
    if (status != LEXFIND_OK) return failed_search(api, pattern, status, offset);
    print_time(options, pattern, count, start);
    std::cout << pattern << "\t" << count << "\n";
    return true;
  }
  int status = api.search(session.list, pattern.data(), pattern.size(), session.query,
                          session.results, &offset);
  if (status != LEXFIND_OK) return failed_search(api, pattern, status, offset);
  const char* text = nullptr;
  const std::size_t* offsets = nullptr;
  std::size_t count = 0;
  status = api.results_text(session.results, &text, &offsets, &count);
  if (status != LEXFIND_OK) return failed_search(api, pattern, status, 0);
  const std::int32_t* scores = nullptr;
  if (options.scores) {
    std::size_t scored = 0;
    status = api.results_scores(session.results, &scores, &scored);
    if (status != LEXFIND_OK) return failed_search(api, pattern, status, 0);
  }
  print_time(options, pattern, count, start);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out.append(text + offsets[i], offsets[i + 1] - offsets[i] - 1);
    if (scores != nullptr) out += '\t' + std::to_string(scores[i]);
    out += '\n';
    if (out.size() >= (1u << 16)) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  return true;
}

// Every pattern, in order: those of the command line, else the lines of standard input.
template <typename Run>
bool run_patterns(const Options& options, Run run) {
  bool all_found = true;
  if (!options.patterns.empty()) {
    for (const std::string& pattern : options.patterns) all_found = run(pattern) && all_found;
  } else {
    std::string line;
    while (std::getline(std::cin, line)) all_found = run(line) && all_found;
  }
  return all_found;
}

int run_with_api(const Options& options) {
  Api api{};
  if (!open_api(api, true)) return 1;
  Session session(api);
  int status = 1;
  if (!open_list(options, session, status)) return status;
  if (!make_query(options, session)) return 1;
  const bool all_found = run_patterns(options, [&](const std::string& pattern) {
    return options.letters ? print_letters(options, session, pattern)
                           : print_words(options, session, pattern);
  });
  return all_found ? 0 : 1;
}

// ---- The four exports ----

struct Library {
  double (*load)(const char*);
  double (*find)(const char*);
  double (*get_result_count)();
  const char* (*get_result)(double);
};

bool open_library(Library& lib) {
  std::string path;
  void* handle = open_beside("liblexfind.so", path);
  if (handle == nullptr) return false;
  lib.load = reinterpret_cast<double (*)(const char*)>(dlsym(handle, "lx_load"));
  lib.find = reinterpret_cast<double (*)(const char*)>(dlsym(handle, "lx_find"));
  lib.get_result_count = reinterpret_cast<double (*)()>(dlsym(handle, "lx_get_result_count"));
  lib.get_result = reinterpret_cast<const char* (*)(double)>(dlsym(handle, "lx_get_result"));
  if (!lib.load || !lib.find || !lib.get_result_count || !lib.get_result) {
    std::cerr << "lexfind: " << path << " lacks one of the lx_ functions\n";
    return false;
  }
  return true;
}

// lx_load answers 0.0 and no reason: the handle-based library names it, opening the same file.
void tell_load_failure(const std::string& words) {
  std::cerr << "lexfind: cannot read the word list " << words;
  Api api{};
  lexfind_list* list = nullptr;
  if (open_api(api, false)) {  // else the reason goes untold
    const int status = api.list_open(words.c_str(), &list);
    if (status != LEXFIND_OK) std::cerr << ": " << api.status_text(status);
    api.list_close(list);
  }
  std::cerr << "\n";
}

// False when the search failed: the library then still holds the previous pattern's results,
// which are not this one's.
bool run_pattern(const Library& lib, const Options& options, const std::string& pattern) {
  const Clock::time_point start = Clock::now();
  if (lib.find(pattern.c_str()) != 1.0) {
    std::cerr << "lexfind: " << pattern << ": the search failed (out of memory)\n";
    return false;
  }
  const double count = lib.get_result_count();
  const double find_ms = elapsed_ms(start);
  if (options.count_only) {
    std::cout << pattern << "\t" << static_cast<unsigned long>(count) << "\n";
  } else {
    for (double i = 0; i < count; ++i) std::cout << lib.get_result(i) << "\n";
  }
  if (options.time) {
    std::cerr << "lexfind: " << pattern << ": " << static_cast<unsigned long>(count)
              << " results in " << find_ms << " ms\n";
  }
  return true;
}

int run_with_exports(const Options& options) {
  Library lib;
  if (!open_library(lib)) return 1;
  const Clock::time_point start = Clock::now();
  if (lib.load(options.words.c_str()) != 1.0) {
    tell_load_failure(options.words);
    return 1;
  }
  if (options.time) {
    std::cerr << "lexfind: loaded " << options.words << " in " << elapsed_ms(start) << " ms\n";
  }
  const bool all_found = run_patterns(
      options, [&](const std::string& pattern) { return run_pattern(lib, options, pattern); });
  return all_found ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  parse_options(argc, argv, options, error);
  if (options.help) {
    std::cout << USAGE;
    return 0;
  }
  if (!error.empty()) {
    std::cerr << "lexfind: " << error << "\n";
    return 2;
  }
  if (options.version) {
    std::cout << "lexfind " << LEXFIND_VERSION_STRING << "\n";
    return 0;
  }
  return options.needs_api() ? run_with_api(options) : run_with_exports(options);
}
