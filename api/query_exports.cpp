// api/query_exports.cpp: the exports of lexfind_query (include/lexfind_query.h), the handle-based
// library's queries for a host that passes doubles and strings only. The host's lists are kept in
// a table under numbers and its sets of lines under names, with one result list and one set of
// letter counts, as the four exports keep one result list; everything else is the handle-based
// library's own functions, linked in.
//
// Each export catches everything: an exception that reached the host would take the host down.
// Those that do work run under HostFlagsKept, with every floating-point exception masked and the
// host's state put back on return; the readers of the results take the host's numbers with
// integer steps and call nothing that is not guarded itself, so they go without.
//
// Tested by tests/query_library_test.cpp (the library loaded by name, as a host does) and by
// tests/fp_trap_host_test.cpp.
#include "lexfind_query.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "api/host_fp_state.h"
#include "api/query_options.h"
#include "api/query_values.h"
#include "lexfind_api.h"

using namespace lexfind;

namespace {

struct CloseList {
  void operator()(lexfind_list* list) const { lexfind_list_close(list); }
};
struct FreeResults {
  void operator()(lexfind_results* results) const { lexfind_results_free(results); }
};
struct FreeLines {
  void operator()(lexfind_lines* lines) const { lexfind_lines_free(lines); }
};
struct FreeQuery {
  void operator()(lexfind_query* query) const { lexfind_query_free(query); }
};
using ListOwner = std::unique_ptr<lexfind_list, CloseList>;
using ResultsOwner = std::unique_ptr<lexfind_results, FreeResults>;
using LinesOwner = std::unique_ptr<lexfind_lines, FreeLines>;
using QueryOwner = std::unique_ptr<lexfind_query, FreeQuery>;

// What lxq_error gives: the text made for the last failure, or a fixed one where making that ran
// out of memory. Emptying it allocates nothing.
class ErrorText {
 public:
  void clear() {
    text_.clear();
    fixed_ = nullptr;
  }
  void take(std::string& text) {
    text_.swap(text);
    fixed_ = nullptr;
  }
  void fix(const char* text) { fixed_ = text; }
  const char* c_str() const { return fixed_ != nullptr ? fixed_ : text_.c_str(); }

 private:
  std::string text_;
  const char* fixed_ = nullptr;
};

// The library's whole state between calls: built empty at load without allocating, freed when
// the library is unloaded.
struct State {
  std::map<std::uint32_t, ListOwner> lists;  // by number
  std::uint32_t last_number = 0;             // of the list opened last: none is used twice
  std::map<std::string, LinesOwner> sets;    // of excluded lines, by name
  ResultsOwner found;                        // lxq_find's, made by the first one
  ResultsOwner counted;                      // lxq_letters', made by the first one
  // The letter counts in `counted`: letter_positions rows of 26.
  const std::uint32_t* letter_counts = nullptr;
  std::size_t letter_positions = 0;
  ErrorText error;
};

State g_state;

// Runs `call` (a double()) for an export that does work: its answer, and lxq_error emptied; or,
// when it raises, `failed`, and lxq_error says why. Nothing else changes on the way out.
template <class Call>
double answered(double failed, Call call) {
  const HostFlagsKept kept;  // the work reaches the allocator and the file system
  try {
    const double answer = call();
    g_state.error.clear();
    return answer;
  } catch (Refused& refused) {
    g_state.error.take(refused.text);
  } catch (...) {
    g_state.error.fix("out of memory");  // the library's calls raise nothing else
  }
  return failed;
}

[[noreturn]] void refuse(std::string text) { throw Refused{std::move(text)}; }

void checked(int status) {
  if (status == LEXFIND_ERROR_MEMORY) throw std::bad_alloc();
  if (status != LEXFIND_OK) refuse(lexfind_status_text(status));
}

std::map<std::uint32_t, ListOwner>::iterator list_entry(double number) {
  std::uint32_t whole = 0;
  if (!to_whole_number(number, whole)) refuse("not a list number");
  const auto entry = g_state.lists.find(whole);
  if (entry == g_state.lists.end()) refuse("no list " + std::to_string(whole));
  return entry;
}

lexfind_list* list_named(double number) { return list_entry(number)->second.get(); }

std::uint32_t line_number(double line) {
  std::uint32_t whole = 0;
  if (!to_whole_number(line, whole)) refuse("not a line number");
  return whole;
}

std::string set_name(const char* name) {
  if (name == nullptr) refuse("no set name");
  std::string copy(name);
  if (!is_set_name(copy)) refuse("\"" + copy + "\" is not a set name");
  return copy;
}

std::string host_text(const char* text) { return text == nullptr ? std::string() : text; }

// Adds a list that `open` (an int(lexfind_list**, std::size_t*) of the lexfind_list_open_with
// kind) opens to the table: its number.
template <class Open>
double opened(Open open) {
  if (g_state.last_number == UINT32_MAX) refuse("no list numbers left");
  lexfind_list* made = nullptr;
  std::size_t failed_line = 0;
  const int status = open(&made, &failed_line);
  if (status == LEXFIND_ERROR_MEMORY) throw std::bad_alloc();
  if (status != LEXFIND_OK) refuse(open_failure(status, failed_line));
  ListOwner list(made);
  const std::uint32_t number = g_state.last_number + 1;
  g_state.lists.emplace(number, std::move(list));  // on failure the list is freed by its owner
  g_state.last_number = number;
  return static_cast<double>(number);
}

QueryOwner query_of(const FindOptions& options) {
  lexfind_query* made = nullptr;
  checked(lexfind_query_create(&made));
  QueryOwner query(made);
  checked(lexfind_query_set_syntax(made, options.syntax));
  checked(lexfind_query_set_order(made, options.order));
  checked(lexfind_query_set_min_score(made, options.has_min_score ? 1 : 0, options.min_score));
  checked(lexfind_query_set_limit(made, options.limit));
  const auto set = g_state.sets.find(options.excluded);
  if (set != g_state.sets.end()) checked(lexfind_query_set_excluded(made, set->second.get()));
  return query;
}

lexfind_results* results_object(ResultsOwner& owner) {
  if (owner == nullptr) {
    lexfind_results* made = nullptr;
    checked(lexfind_results_create(&made));
    owner.reset(made);
  }
  return owner.get();
}

// A search's arguments as the host gave them: the list, the pattern's copy and the query.
struct Search {
  Search(double list_number, const char* pattern, const char* options)
      : list(list_named(list_number)),
        pattern(host_text(pattern)),
        query(query_of(read_find_options(options))) {}

  // Raises Refused, naming the fault, for a status other than LEXFIND_OK.
  void check(int status, std::size_t error_offset) const {
    if (status == LEXFIND_ERROR_MEMORY) throw std::bad_alloc();
    if (status != LEXFIND_OK) refuse(search_failure(status, pattern, error_offset));
  }

  lexfind_list* list;
  std::string pattern;
  QueryOwner query;
};

}  // namespace

extern "C" {

LEXFIND_EXPORT double LEXFIND_CALL lxq_open(const char* path, const char* options) {
  return answered(0.0, [&] {
    if (path == nullptr) refuse("no path");
    const OpenOptions read = read_open_options(options);
    const std::string path_copy(path);
    return opened([&](lexfind_list** list, std::size_t* failed_line) {
      return lexfind_list_open_with(path_copy.c_str(), read.flags, read.separator,
                                    read.default_score, list, failed_line);
    });
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_open_text(const char* text, const char* options) {
  return answered(0.0, [&] {
    const OpenOptions read = read_open_options(options);
    // The handle-based library copies the bytes: no copy of a list's whole text here.
    const std::size_t size = text == nullptr ? 0 : std::strlen(text);
    return opened([&](lexfind_list** list, std::size_t* failed_line) {
      return lexfind_list_from_bytes_with(text, size, read.flags, read.separator,
                                          read.default_score, list, failed_line);
    });
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_close(double list) {
  return answered(0.0, [&] {
    g_state.lists.erase(list_entry(list));
    return 1.0;
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_size(double list) {
  return answered(-1.0, [&] { return host_count(lexfind_list_size(list_named(list))); });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_has_scores(double list) {
  return answered(0.0, [&] { return lexfind_list_has_scores(list_named(list)) != 0 ? 1.0 : 0.0; });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_score(double list, double line) {
  return answered(0.0, [&] {
    const auto entry = list_entry(list);
    const std::uint32_t number = line_number(line);
    std::int32_t score = 0;
    const int status = lexfind_list_score(entry->second.get(), number, &score);
    if (status == LEXFIND_ERROR_NO_SCORES) refuse("the list has no scores");
    if (status == LEXFIND_ERROR_ARGUMENT) {
      refuse("list " + std::to_string(entry->first) + " has no line " + std::to_string(number));
    }
    checked(status);
    return host_score(score);
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_find(double list, const char* pattern, const char* options) {
  return answered(-1.0, [&] {
    const Search search(list, pattern, options);
    lexfind_results* const results = results_object(g_state.found);
    std::size_t error_offset = 0;
    // A search that fails leaves the results, and every pointer into them, as they were.
    const int status = lexfind_search(search.list, search.pattern.data(), search.pattern.size(),
                                      search.query.get(), results, &error_offset);
    search.check(status, error_offset);
    return host_count(lexfind_results_count(results));
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_count(double list, const char* pattern,
                                             const char* options) {
  return answered(-1.0, [&] {
    const Search search(list, pattern, options);
    std::size_t count = 0;
    std::size_t error_offset = 0;
    const int status =
        lexfind_search_count(search.list, search.pattern.data(), search.pattern.size(),
                             search.query.get(), &count, &error_offset);
    search.check(status, error_offset);
    return host_count(count);
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_letters(double list, const char* pattern,
                                               const char* options) {
  return answered(-1.0, [&] {
    const Search search(list, pattern, options);
    lexfind_results* const results = results_object(g_state.counted);
    std::size_t error_offset = 0;
    const int status = lexfind_letters(search.list, search.pattern.data(), search.pattern.size(),
                                       search.query.get(), results, &error_offset);
    search.check(status, error_offset);
    // The counts the readers read, or none, as the results now hold.
    g_state.letter_counts = nullptr;
    g_state.letter_positions = 0;
    const std::uint32_t* counts = nullptr;
    std::size_t positions = 0;
    std::size_t total = 0;
    checked(lexfind_results_letters(results, &counts, &positions, &total));
    g_state.letter_counts = counts;
    g_state.letter_positions = positions;
    return host_count(total);
  });
}

// The readers: no allocation, no floating-point instruction on the host's values.

LEXFIND_EXPORT double LEXFIND_CALL lxq_result_count(void) {
  return host_count(lexfind_results_count(g_state.found.get()));
}

LEXFIND_EXPORT const char* LEXFIND_CALL lxq_result(double index) {
  std::uint32_t position = 0;
  const char* const word = to_whole_number(index, position)
                               ? lexfind_results_word(g_state.found.get(), position, nullptr)
                               : nullptr;
  return word != nullptr ? word : "";
}

// The scores and the lines are made by the first call that asks for them after a search, inside
// the handle-based library, under its own guard.
LEXFIND_EXPORT double LEXFIND_CALL lxq_result_score(double index) {
  std::uint32_t position = 0;
  const std::int32_t* scores = nullptr;
  std::size_t count = 0;
  if (!to_whole_number(index, position) ||
      lexfind_results_scores(g_state.found.get(), &scores, &count) != LEXFIND_OK ||
      position >= count) {
    return 0.0;
  }
  return host_score(scores[position]);
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_result_line(double index) {
  std::uint32_t position = 0;
  const std::uint32_t* lines = nullptr;
  std::size_t count = 0;
  if (!to_whole_number(index, position) ||
      lexfind_results_lines(g_state.found.get(), &lines, &count) != LEXFIND_OK ||
      position >= count) {
    return -1.0;
  }
  return host_count(lines[position]);
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_letter_positions(void) {
  return host_count(g_state.letter_positions);
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_letter_count(double position, const char* letter) {
  std::uint32_t row = 0;
  if (!to_whole_number(position, row) || row >= g_state.letter_positions) return 0.0;
  if (letter == nullptr || letter[0] == '\0' || letter[1] != '\0') return 0.0;
  unsigned char byte = static_cast<unsigned char>(letter[0]);
  if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte | 0x20);
  if (byte < 'a' || byte > 'z') return 0.0;
  return host_count(g_state.letter_counts[std::size_t{row} * 26 + (byte - 'a')]);
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_add(const char* set, double line) {
  return answered(0.0, [&] {
    std::string name = set_name(set);
    const std::uint32_t number = line_number(line);
    auto entry = g_state.sets.find(name);
    if (entry == g_state.sets.end()) {
      lexfind_lines* made = nullptr;
      checked(lexfind_lines_create(&made));
      LinesOwner lines(made);
      entry = g_state.sets.emplace(std::move(name), std::move(lines)).first;
    }
    checked(lexfind_lines_add(entry->second.get(), number));
    return 1.0;
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_remove(const char* set, double line) {
  return answered(0.0, [&] {
    const std::string name = set_name(set);
    const std::uint32_t number = line_number(line);
    const auto entry = g_state.sets.find(name);
    if (entry != g_state.sets.end()) checked(lexfind_lines_remove(entry->second.get(), number));
    return 1.0;
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_clear(const char* set) {
  return answered(0.0, [&] {
    g_state.sets.erase(set_name(set));
    return 1.0;
  });
}

LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_count(const char* set) {
  return answered(-1.0, [&] {
    const auto entry = g_state.sets.find(set_name(set));
    return entry != g_state.sets.end() ? host_count(lexfind_lines_count(entry->second.get())) : 0.0;
  });
}

LEXFIND_EXPORT const char* LEXFIND_CALL lxq_error(void) { return g_state.error.c_str(); }

}  // extern "C"
