// bench/four_exports.h: the four exports of a built library, opened by name with dlopen, as a
// host binds them: for the bench's programs.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lexfind_bench {

struct Library {
  double (*load)(const char*) = nullptr;
  double (*find)(const char*) = nullptr;
  double (*get_result_count)() = nullptr;
  const char* (*get_result)(double) = nullptr;
};

// The library at `path`, or the program ends with status 2, naming `program` and the reason.
inline Library open_library(const char* program, const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  Library lib;
  if (handle != nullptr) {
    lib.load = reinterpret_cast<double (*)(const char*)>(dlsym(handle, "lx_load"));
    lib.find = reinterpret_cast<double (*)(const char*)>(dlsym(handle, "lx_find"));
    lib.get_result_count = reinterpret_cast<double (*)()>(dlsym(handle, "lx_get_result_count"));
    lib.get_result = reinterpret_cast<const char* (*)(double)>(dlsym(handle, "lx_get_result"));
  }
  if (!lib.load || !lib.find || !lib.get_result_count || !lib.get_result) {
    std::fprintf(stderr, "%s: %s\n", program, handle == nullptr ? dlerror() : "not the four exports");
    std::exit(2);
  }
  return lib;
}

}  // namespace lexfind_bench
