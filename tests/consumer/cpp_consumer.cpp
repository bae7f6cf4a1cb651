// A C++ program linked against lexfind_api through include/lexfind.hpp: prints what a pattern
// lists from a word list, one word a line, read as views of the results object.
//   cpp_consumer WORDS PATTERN
#include <lexfind.hpp>

#include <cstdio>
#include <system_error>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::error_code error;
  const lexfind::word_list list = lexfind::word_list::open(argv[1], error);
  if (error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  lexfind::results found;
  list.find(argv[2], found, error);
  if (error) return 1;
  for (std::string_view word : found) {
    std::fwrite(word.data(), 1, word.size(), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}
