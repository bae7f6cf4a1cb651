// tests/host_library.h: a built library, loaded by name at run time and called through its
// exports only, as a game loads it: SharedLibrary loads any, HostLibrary the four-export one,
// ApiLibrary the handle-based one.
#pragma once

#include <string>
#include <vector>

#include "lexfind_api.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace lexfind_test {

// A shared library loaded by name; its symbols looked up by name.
class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary() { close(); }

  bool load(const std::string& path) {
    close();
#ifdef _WIN32
    handle_ = LoadLibraryA(path.c_str());
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (handle_ == nullptr) error_ = "cannot load " + path;
    return handle_ != nullptr;
  }

  void close() {
    if (handle_ == nullptr) return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
    handle_ = nullptr;
  }

  void* symbol(const char* name) const {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
  }

  // `function` from the function named `name`; false, with a reason in error(), when missing.
  template <class Function>
  bool bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(symbol(name));
    if (function == nullptr) error_ = std::string("no export ") + name;
    return function != nullptr;
  }

  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

class HostLibrary : public SharedLibrary {
 public:
  using LoadFn = double (*)(const char*);
  using FindFn = double (*)(const char*);
  using CountFn = double (*)();
  using ResultFn = const char* (*)(double);

  // Loads the library and resolves the four names; false with a reason in error() otherwise.
  bool open(const std::string& path) {
    return load(path) && bind(lx_load, "lx_load") && bind(lx_find, "lx_find") &&
           bind(lx_get_result_count, "lx_get_result_count") && bind(lx_get_result, "lx_get_result");
  }

  // Runs `pattern` and reads every result back, position 0 first, as a host does. When lx_find
  // does not answer 1.0 the list holds one line that says so, which no expected list matches.
  std::vector<std::string> find_all(const char* pattern) const {
    const double answer = lx_find(pattern);
    if (answer != 1.0) return {"(lx_find answered " + std::to_string(answer) + ")"};
    const double count = lx_get_result_count();
    std::vector<std::string> found;
    found.reserve(static_cast<std::size_t>(count));
    for (double i = 0; i < count; ++i) found.push_back(lx_get_result(i));
    return found;
  }

  LoadFn lx_load = nullptr;
  FindFn lx_find = nullptr;
  CountFn lx_get_result_count = nullptr;
  ResultFn lx_get_result = nullptr;
};

// The handle-based library's functions, bound by name.
struct ApiLibrary : SharedLibrary {
  decltype(&::lexfind_version) version = nullptr;
  decltype(&::lexfind_status_text) status_text = nullptr;
  decltype(&::lexfind_list_open) list_open = nullptr;
  decltype(&::lexfind_list_from_bytes) list_from_bytes = nullptr;
  decltype(&::lexfind_list_size) list_size = nullptr;
  decltype(&::lexfind_list_word) list_word = nullptr;
  decltype(&::lexfind_list_close) list_close = nullptr;
  decltype(&::lexfind_results_create) results_create = nullptr;
  decltype(&::lexfind_results_free) results_free = nullptr;
  decltype(&::lexfind_find) find = nullptr;
  decltype(&::lexfind_count) count = nullptr;
  decltype(&::lexfind_results_count) results_count = nullptr;
  decltype(&::lexfind_results_word) results_word = nullptr;
  decltype(&::lexfind_results_text) results_text = nullptr;
  decltype(&::lexfind_results_words) results_words = nullptr;
  decltype(&::lexfind_results_lines) results_lines = nullptr;

  // Loads the library and binds every function; false with a reason in error() otherwise.
  bool open(const std::string& path) {
    return load(path) && bind(version, "lexfind_version") && bind(status_text, "lexfind_status_text") &&
           bind(list_open, "lexfind_list_open") && bind(list_from_bytes, "lexfind_list_from_bytes") &&
           bind(list_size, "lexfind_list_size") && bind(list_word, "lexfind_list_word") &&
           bind(list_close, "lexfind_list_close") &&
           bind(results_create, "lexfind_results_create") && bind(results_free, "lexfind_results_free") &&
           bind(find, "lexfind_find") && bind(count, "lexfind_count") &&
           bind(results_count, "lexfind_results_count") && bind(results_word, "lexfind_results_word") &&
           bind(results_text, "lexfind_results_text") && bind(results_words, "lexfind_results_words") &&
           bind(results_lines, "lexfind_results_lines");
  }
};

}  // namespace lexfind_test
