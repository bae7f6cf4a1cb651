// api/query_options.h: what lexfind_query's option strings say ("scored;default-score=0",
// "extended;min-score=40;by-score;limit=10;exclude=used"), read into the arguments of the
// handle-based library's calls, and the texts lxq_error gives for what those calls refuse.
// include/lexfind_query.h says what each option means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lexfind_api.h"

namespace lexfind {

// A call refused: what lxq_error says. Thrown by the readers below and by the exports, caught by
// the export, which then answers with its failure value.
struct Refused {
  std::string text;
};

// The arguments of lexfind_list_open_with.
struct OpenOptions {
  unsigned flags = 0;
  int separator = ';';
  std::int32_t default_score = 0;
};

// The settings of a lexfind_query, and the name of the set of lines it leaves out ("" for none).
struct FindOptions {
  int syntax = LEXFIND_SYNTAX_BASIC;
  int order = LEXFIND_ORDER_PATTERN;
  bool has_min_score = false;
  std::int32_t min_score = 0;
  std::size_t limit = LEXFIND_NO_LIMIT;
  std::string excluded;
};

// The options of lxq_open; NULL is none. Raise Refused for an option outside the rules.
OpenOptions read_open_options(const char* options);
// The options of lxq_find, lxq_count and lxq_letters; NULL is none.
FindOptions read_find_options(const char* options);

// Whether `name` may name a set of lines: 1 to 64 bytes of a-z, A-Z, 0-9, "_", "-" and ".".
bool is_set_name(const std::string& name);

// What a search's status says: the fault of a pattern (`offset` as lexfind_search gives it, into
// `pattern`) by the byte where it stands, counted from 1; any other status in the library's words.
std::string search_failure(int status, const std::string& pattern, std::size_t offset);

// What an open's status says; `failed_line` as lexfind_list_open_with gives it.
std::string open_failure(int status, std::size_t failed_line);

}  // namespace lexfind
