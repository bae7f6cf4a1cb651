// cli/lexfind_cli.cpp: lexfind on the command line. One more host of the library: it loads
// liblexfind.so from its own folder at run time and calls only the four exports, as a game does.
//
//   lexfind [--words FILE] [--count] PATTERN...
//   lexfind --version
//
// Prints each pattern's results in order, one per line (with --count, only how many); with no
// pattern, reads patterns one per line from standard input. Timings go to standard error. A
// search that fails (the library ran out of memory) is reported there too, its pattern prints
// nothing, and the exit status is 1.
//
// Without --words it searches the sample word list: words-sample.txt beside the program (in the
// package), else, run from a build tree, data/words-sample.txt of the clone, which CMake names
// by its path from the build folder (LEXFIND_SAMPLE_WORDS_FROM_BUILD), so that nothing depends on
// where the clone or the package lies.
//
// --version prints the version of the header it was built with (include/lexfind.h), which is the
// version of the library built beside it, and loads nothing.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "lexfind.h"  // for the version only: the functions come from the loaded library

namespace {

struct Library {
  double (*load)(const char*);
  double (*find)(const char*);
  double (*get_result_count)();
  const char* (*get_result)(double);
};

struct Options {
  std::string words;  // empty: the sample word list
  bool count_only = false;
  bool version = false;
  std::vector<std::string> patterns;
};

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

// The sample word list's path, or "" with a message when there is none.
std::string sample_words() {
  const std::string folder = own_folder();
  std::vector<std::string> places = {folder + "/words-sample.txt"};
#ifdef LEXFIND_SAMPLE_WORDS_FROM_BUILD
  places.push_back(folder + "/" + LEXFIND_SAMPLE_WORDS_FROM_BUILD);
#endif
  for (const std::string& path : places) {
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  std::cerr << "lexfind: no sample word list (looked for";
  for (const std::string& path : places) std::cerr << " " << path;
  std::cerr << "); give one with --words FILE\n";
  return "";
}

bool open_library(Library& lib) {
  const std::string path = own_folder() + "/liblexfind.so";
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::cerr << "lexfind: cannot load " << path << ": " << dlerror() << "\n";
    return false;
  }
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

int usage() {
  std::cerr << "usage: lexfind [--words FILE] [--count] [PATTERN...]\n"
               "       lexfind --version\n"
               "  Patterns such as c%t, ca*, *ing, *an*; their syntax and the order of results\n"
               "  are told in include/lexfind_api.h.\n"
               "  With no pattern, reads patterns from standard input, one per line.\n";
  return 2;
}

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--words" && i + 1 < argc) {
      options.words = argv[++i];
    } else if (arg == "--count") {
      options.count_only = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--help" || arg == "-h" || (arg.size() > 1 && arg.compare(0, 2, "--") == 0)) {
      return false;
    } else {
      options.patterns.push_back(arg);
    }
  }
  return true;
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
  std::cerr << "lexfind: " << pattern << ": " << static_cast<unsigned long>(count) << " results in "
            << find_ms << " ms\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) return usage();
  if (options.version) {
    std::cout << "lexfind " << LEXFIND_VERSION_STRING << "\n";
    return 0;
  }
  if (options.words.empty()) options.words = sample_words();
  if (options.words.empty()) return 1;
  Library lib;
  if (!open_library(lib)) return 1;

  const Clock::time_point start = Clock::now();
  if (lib.load(options.words.c_str()) != 1.0) {
    std::cerr << "lexfind: cannot read the word list " << options.words << "\n";
    return 1;
  }
  std::cerr << "lexfind: loaded " << options.words << " in " << elapsed_ms(start) << " ms\n";

  bool all_found = true;
  if (!options.patterns.empty()) {
    for (const std::string& pattern : options.patterns) {
      all_found = run_pattern(lib, options, pattern) && all_found;
    }
  } else {
    std::string line;
    while (std::getline(std::cin, line)) all_found = run_pattern(lib, options, line) && all_found;
  }
  return all_found ? 0 : 1;
}
