// Fuzz target: a small word list and a pattern, run through the four exports and through the
// reference model (tests/reference_model.h); any difference in the ordered list aborts. The same
// list, opened from its bytes through the handle-based interface, must list the same words, in
// the same order, whole (words may hold NUL bytes there) read one by one and in one piece, and
// count as many, each at the line of the list its line number says. A pattern
// without a leading star is also run through both search engines, the trie walk and the position
// match, whichever search_pattern would take: their word positions must be the same, in order.
//
// Input: the pattern, an LF, then the word list file. Bytes are folded onto a small alphabet
// so that mutations keep making words and patterns that meet: letters stay, and so do the
// bytes that mean something (LF, CR, "%", "*") or are passed over ("-", "A", space, NUL, "1").
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "lexfind_api.h"
#include "index/word_index.h"
#include "search/pattern_search.h"
#include "tests/word_positions.h"
#include "tests/fuzz/fuzz_common.h"
#include "tests/reference_model.h"

namespace {

constexpr std::size_t MOST_PATTERN_BYTES = 16;
constexpr std::size_t MOST_WORD_LIST_BYTES = 512;  // a line of 512 letters: 131,000 nodes

bool letter(unsigned char c) { return c >= 'a' && c <= 'z'; }

char word_byte(unsigned char c) {
  if (letter(c)) return static_cast<char>(c);
  switch (c) {
    case '\n': case '\r': case '-': case 'A': case ' ': case '\0': return static_cast<char>(c);
    default: return "aab\n"[c & 3];
  }
}

char pattern_byte(unsigned char c) {
  if (letter(c)) return static_cast<char>(c);
  switch (c) {
    case '%': case '*': case 'A': case '1': case '-': return static_cast<char>(c);
    default: return "a%*b"[c & 3];
  }
}

[[noreturn]] void differs(const std::string& pattern, const char* what) {
  std::fprintf(stderr, "pattern \"%s\": the handle-based interface differs: %s\n", pattern.c_str(), what);
  std::abort();
}

// `word_list` through the handle-based interface: the words `found` by the four exports, which
// end at a word's first NUL, in the same order.
void check_handle_interface(const std::string& word_list, const std::string& pattern,
                            const std::vector<std::string>& found) {
  lexfind_list* list = nullptr;
  lexfind_results* results = nullptr;
  if (lexfind_list_from_bytes(word_list.data(), word_list.size(), &list) != LEXFIND_OK) std::abort();
  if (lexfind_results_create(&results) != LEXFIND_OK) std::abort();
  if (lexfind_find(list, pattern.data(), pattern.size(), results) != LEXFIND_OK) std::abort();
  std::size_t counted = 0;
  if (lexfind_count(list, pattern.data(), pattern.size(), &counted) != LEXFIND_OK) std::abort();
  const char* text = nullptr;
  const std::size_t* offsets = nullptr;
  std::size_t count = 0;
  if (lexfind_results_text(results, &text, &offsets, &count) != LEXFIND_OK) std::abort();
  const std::uint32_t* lines = nullptr;
  if (lexfind_results_lines(results, &lines, nullptr) != LEXFIND_OK) std::abort();
  const std::vector<std::string> list_lines = lexfind_test::reference_lines(word_list);
  if (count != found.size() || counted != count || lexfind_results_count(results) != count) {
    differs(pattern, "the number of words");
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = 0;
    const char* word = lexfind_results_word(results, i, &length);
    const std::string whole(word, length);
    if (whole != std::string(text + offsets[i], offsets[i + 1] - offsets[i] - 1)) {
      differs(pattern, "a word read alone and in one piece");
    }
    if (std::string(whole.c_str()) != found[i]) differs(pattern, "a word");
    if (lines[i] >= list_lines.size() || list_lines[lines[i]] != whole) differs(pattern, "a word's line");
  }
  if (lexfind_results_word(results, count, nullptr) != nullptr) differs(pattern, "past the end");
  lexfind_results_free(results);
  lexfind_list_close(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  std::string pattern;
  while (at < size && data[at] != '\n') {
    if (pattern.size() < MOST_PATTERN_BYTES) pattern += pattern_byte(data[at]);
    ++at;
  }
  if (at < size) ++at;  // the LF after the pattern
  std::string word_list;
  for (; at < size && word_list.size() < MOST_WORD_LIST_BYTES; ++at) {
    word_list += word_byte(data[at]);
  }

  if (lexfind_fuzz::load_bytes(word_list) != 1.0) std::abort();
  const std::vector<std::string> found = lexfind_fuzz::find_all(pattern);
  const std::vector<std::string> expected = lexfind_fuzz::as_host_reads(
      lexfind_test::reference_search(lexfind_test::reference_lines(word_list), pattern));
  if (found != expected) {
    lexfind_fuzz::report_difference(pattern, found, expected);
    std::abort();
  }

  check_handle_interface(word_list, pattern, found);

  const lexfind::ParsedPattern parsed = lexfind::parse_pattern(pattern);
  if (parsed.leading_star || word_list.empty()) return 0;
  lexfind::LoadAllowance unlimited(~std::uint64_t{0});
  std::unique_ptr<char[]> bytes(new char[word_list.size()]);
  std::copy(word_list.begin(), word_list.end(), bytes.get());
  const lexfind::WordIndex index =
      lexfind::index_words(lexfind::split_lines(std::move(bytes), word_list.size(), unlimited), unlimited);
  if (lexfind::walk_trie(index, parsed, {}) != lexfind::match_positions(index, parsed, {})) {
    std::fprintf(stderr, "pattern \"%s\": the trie walk and the position match differ\n", pattern.c_str());
    std::abort();
  }
  return 0;
}
