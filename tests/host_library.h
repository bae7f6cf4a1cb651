// tests/host_library.h: the built library, loaded by name at run time and called through its
// four exports only, as a game loads it.
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace lexfind_test {

class HostLibrary {
 public:
  using LoadFn = double (*)(const char*);
  using FindFn = double (*)(const char*);
  using CountFn = double (*)();
  using ResultFn = const char* (*)(double);

  HostLibrary() = default;
  HostLibrary(const HostLibrary&) = delete;
  HostLibrary& operator=(const HostLibrary&) = delete;
  ~HostLibrary() { close(); }

  // Loads the library and resolves the four names; false with a reason in error() otherwise.
  bool open(const std::string& path) {
    close();
#ifdef _WIN32
    handle_ = LoadLibraryA(path.c_str());
#else
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (handle_ == nullptr) {
      error_ = "cannot load " + path;
      return false;
    }
    lx_load = reinterpret_cast<LoadFn>(symbol("lx_load"));
    lx_find = reinterpret_cast<FindFn>(symbol("lx_find"));
    lx_get_result_count = reinterpret_cast<CountFn>(symbol("lx_get_result_count"));
    lx_get_result = reinterpret_cast<ResultFn>(symbol("lx_get_result"));
    if (!lx_load || !lx_find || !lx_get_result_count || !lx_get_result) {
      error_ = path + " lacks one of the four exports";
      return false;
    }
    return true;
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

  const std::string& error() const { return error_; }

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

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace lexfind_test
