// tests/fuzz/fuzz_common.h: what both fuzz targets share. The library's code is linked into the
// target, and called through its four exports only; a word list reaches it as a file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lexfind.h"

namespace lexfind_fuzz {

// Loads `bytes` the way a host loads a word list: from a file, here one in memory (/dev/shm)
// where there is one, since writing a file on disk thousands of times a second waits on the
// disk. The file is gone again when this returns.
inline double load_bytes(const std::string& bytes) {
  static const std::string path =
      std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/lexfind-fuzz-" +
      std::to_string(getpid()) + ".txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  std::fclose(file);
  const double loaded = lx_load(path.c_str());
  std::remove(path.c_str());
  return loaded;
}

// The result list as the host reads it: NUL-terminated strings.
inline std::vector<std::string> find_all(const std::string& pattern) {
  if (lx_find(pattern.c_str()) != 1.0) std::abort();
  const double count = lx_get_result_count();
  std::vector<std::string> found;
  for (double i = 0; i < count; ++i) {
    const char* word = lx_get_result(i);
    if (word == nullptr) std::abort();
    found.push_back(word);
  }
  const char* past_end = lx_get_result(count);
  if (past_end == nullptr || past_end[0] != '\0') std::abort();
  return found;
}

// What the host reads of a stored word: its bytes up to the first NUL.
inline std::vector<std::string> as_host_reads(std::vector<std::string> words) {
  for (std::string& word : words) word = word.c_str();
  return words;
}

inline void report_difference(const std::string& pattern, const std::vector<std::string>& found,
                              const std::vector<std::string>& expected) {
  std::fprintf(stderr, "pattern \"%s\": the library lists %zu words, the model %zu\n",
               pattern.c_str(), found.size(), expected.size());
  for (std::size_t i = 0; i < found.size() || i < expected.size(); ++i) {
    std::fprintf(stderr, "  %zu: %s | %s\n", i, i < found.size() ? found[i].c_str() : "-",
                 i < expected.size() ? expected[i].c_str() : "-");
  }
}

}  // namespace lexfind_fuzz
