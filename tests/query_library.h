// tests/query_library.h: the library lexfind_query, loaded by name at run time and called through
// its exports only, as a host that binds DLL functions by name calls it.
#pragma once

#include <string>

#include "lexfind_query.h"
#include "tests/host_library.h"

namespace lexfind_test {

struct QueryLibrary : SharedLibrary {
  decltype(&::lxq_open) lxq_open = nullptr;
  decltype(&::lxq_open_text) lxq_open_text = nullptr;
  decltype(&::lxq_close) lxq_close = nullptr;
  decltype(&::lxq_size) lxq_size = nullptr;
  decltype(&::lxq_has_scores) lxq_has_scores = nullptr;
  decltype(&::lxq_score) lxq_score = nullptr;
  decltype(&::lxq_find) lxq_find = nullptr;
  decltype(&::lxq_count) lxq_count = nullptr;
  decltype(&::lxq_result_count) lxq_result_count = nullptr;
  decltype(&::lxq_result) lxq_result = nullptr;
  decltype(&::lxq_result_score) lxq_result_score = nullptr;
  decltype(&::lxq_result_line) lxq_result_line = nullptr;
  decltype(&::lxq_letters) lxq_letters = nullptr;
  decltype(&::lxq_letter_positions) lxq_letter_positions = nullptr;
  decltype(&::lxq_letter_count) lxq_letter_count = nullptr;
  decltype(&::lxq_exclude_add) lxq_exclude_add = nullptr;
  decltype(&::lxq_exclude_remove) lxq_exclude_remove = nullptr;
  decltype(&::lxq_exclude_clear) lxq_exclude_clear = nullptr;
  decltype(&::lxq_exclude_count) lxq_exclude_count = nullptr;
  decltype(&::lxq_error) lxq_error = nullptr;

  // Loads the library and binds every export by its name; false with a reason in error().
  bool open(const std::string& path) {
#define LEXFIND_BIND(name) bind(name, #name)
    return load(path) && LEXFIND_BIND(lxq_open) && LEXFIND_BIND(lxq_open_text) &&
           LEXFIND_BIND(lxq_close) && LEXFIND_BIND(lxq_size) && LEXFIND_BIND(lxq_has_scores) &&
           LEXFIND_BIND(lxq_score) && LEXFIND_BIND(lxq_find) && LEXFIND_BIND(lxq_count) &&
           LEXFIND_BIND(lxq_result_count) && LEXFIND_BIND(lxq_result) &&
           LEXFIND_BIND(lxq_result_score) && LEXFIND_BIND(lxq_result_line) &&
           LEXFIND_BIND(lxq_letters) && LEXFIND_BIND(lxq_letter_positions) &&
           LEXFIND_BIND(lxq_letter_count) && LEXFIND_BIND(lxq_exclude_add) &&
           LEXFIND_BIND(lxq_exclude_remove) && LEXFIND_BIND(lxq_exclude_clear) &&
           LEXFIND_BIND(lxq_exclude_count) && LEXFIND_BIND(lxq_error);
#undef LEXFIND_BIND
  }
};

}  // namespace lexfind_test
