// tests/temp_file.h: word list files for tests, removed when the test ends.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define LEXFIND_TEST_PID _getpid()
#else
#include <unistd.h>
#define LEXFIND_TEST_PID getpid()
#endif

namespace lexfind_test {

class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    static int serial = 0;
    char name[64];  // the process id keeps tests that run side by side apart
    std::snprintf(name, sizeof(name), "lexfind-test-%d-%d.txt", static_cast<int>(LEXFIND_TEST_PID),
                  serial++);
    path_ = std::string(temp_folder()) + name;
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  static const char* temp_folder() {
#ifdef _WIN32
    return ".\\";
#else
    return "/tmp/";
#endif
  }
  std::string path_;
};

// The bytes of a word list: each word followed by LF.
inline std::string lines(const std::vector<std::string>& words) {
  std::string bytes;
  for (const std::string& word : words) bytes += word + "\n";
  return bytes;
}

}  // namespace lexfind_test
