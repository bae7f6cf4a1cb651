// A host's whole life with the library, as a plain program so that valgrind's memcheck can run
// it (scripts/test-robust): load, search, reload, a failed load, unload, load the library again,
// load again, unload. Exits 0 when every answer is right; the failing check otherwise, on stderr.
//
//   lifecycle_host LIBRARY WORD_LIST
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/host_library.h"
#include "tests/temp_file.h"

using lexfind_test::HostLibrary;
using lexfind_test::TempFile;
using lexfind_test::lines;

namespace {

int failures = 0;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "lifecycle_host: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lifecycle_host LIBRARY WORD_LIST\n");
    return 2;
  }
  const char* library = argv[1];
  const char* word_list = argv[2];
  TempFile small(lines({"cat", "scat", "dog", "banana"}));

  HostLibrary lib;
  if (!lib.open(library)) {
    std::fprintf(stderr, "lifecycle_host: %s\n", lib.error().c_str());
    return 2;
  }
  check(lib.lx_get_result_count() == 0.0, "a fresh library holds results");
  check(lib.find_all("*").empty(), "a fresh library finds words");

  check(lib.lx_load(word_list) == 1.0, "the word list did not load");
  const std::vector<std::string> ing = lib.find_all("*ing");
  check(!ing.empty(), "*ing finds nothing in the word list");
  const char* held = lib.lx_get_result(0);
  const std::string held_bytes = held;

  // Reload: the results of the last search stay, with their pointers.
  check(lib.lx_load(small.path().c_str()) == 1.0, "the small list did not load");
  check(lib.lx_get_result(0) == held && held_bytes == held, "a reload changed the results");
  check(lib.find_all("*at") == std::vector<std::string>{"cat", "scat"}, "*at after the reload");
  check(lib.lx_load("/nonexistent/lexfind/words.txt") == 0.0, "a missing file loaded");
  check(lib.find_all("*an*") == std::vector<std::string>{"banana"}, "*an* after a failed load");
  // Keys a, at, at, ana, anana: banana twice, apart, and once for its last two keys.
  check(lib.find_all("*a*") == std::vector<std::string>{"banana", "cat", "scat", "banana"},
        "*a* after a failed load");

  // Unload with a word list and results in place, then start again.
  lib.close();
  if (!lib.open(library)) {
    std::fprintf(stderr, "lifecycle_host: %s\n", lib.error().c_str());
    return 2;
  }
  check(lib.lx_get_result_count() == 0.0, "results survived the unload");
  check(lib.find_all("*").empty(), "words survived the unload");
  check(lib.lx_load(word_list) == 1.0, "the word list did not load again");
  check(lib.find_all("*ing") == ing, "*ing differs after the library came back");
  lib.close();
  return failures == 0 ? 0 : 1;
}
