#include "index/word_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "index/letters.h"
#include "index/prefetch.h"

namespace lexfind {

WordText split_lines(std::unique_ptr<char[]> bytes, std::size_t size, LoadAllowance& allowance) {
  char* const text = bytes.get();
  const std::size_t line_count = static_cast<std::size_t>(std::count(text, text + size, '\n'));
  WordText words;
  reserve_filled(words.starts, static_cast<std::uint64_t>(line_count) + 1, allowance);
  words.starts.push_back(0);
  // The words move towards the front as CR bytes drop out: `kept` never passes `start`.
  std::size_t kept = 0;
  std::size_t start = 0;
  for (std::size_t line = 0; line < line_count; ++line) {
    const std::size_t end = static_cast<std::size_t>(
        static_cast<const char*>(std::memchr(text + start, '\n', size - start)) - text);
    if (std::memchr(text + start, '\r', end - start) == nullptr) {
      if (kept != start) std::memmove(text + kept, text + start, end - start);
      kept += end - start;
    } else {
      for (std::size_t k = start; k < end; ++k) {
        if (text[k] != '\r') text[kept++] = text[k];
      }
    }
    text[kept++] = '\0';
    words.starts.push_back(static_cast<std::uint32_t>(kept));
    start = end + 1;
  }
  words.bytes = std::move(bytes);
  return words;
}

namespace {

// Whether `word` holds more than `most` letters.
bool more_letters_than(std::string_view word, std::size_t most) {
  std::size_t letters = 0;
  for (const char c : word) {
    if (is_letter(static_cast<unsigned char>(c)) && ++letters > most) return true;
  }
  return false;
}

}  // namespace

void lay_out_rows(WordText& words, std::vector<WordId> rows, LoadAllowance& allowance) {
  words.row_words = std::move(rows);
  const std::size_t row_count = words.row_words.size();
  const WordId* const row_words = words.row_words.data();
  // Keys grow along the rows: the rows laid out are those before the first longer key.
  std::size_t laid_out = 0;
  std::uint64_t size = 0;
  // (A word of no more bytes than that holds no more letters: its text is read only when longer.)
  for (; laid_out < row_count; ++laid_out) {
    const WordId word = row_words[laid_out];
    const std::size_t length = words.length(word);
    if (length > MOST_LAID_OUT_LETTERS &&
        more_letters_than(words.view(word), MOST_LAID_OUT_LETTERS))
      break;
    size += length + 1;
  }
  words.row_bytes = charged_bytes(static_cast<std::size_t>(size + 1), allowance);
  reserve_filled(words.row_starts, static_cast<std::uint64_t>(laid_out) + 1, allowance);
  char* const out = words.row_bytes.get();
  std::uint32_t at = 0;
  words.row_starts.push_back(0);
  constexpr std::size_t AHEAD = 8;  // rows name their words all over the file: asked for early
  for (std::size_t r = 0; r < laid_out; ++r) {
    if (r + AHEAD < laid_out) prefetch(words.c_str(row_words[r + AHEAD]));
    const std::size_t length = words.length(row_words[r]) + 1;  // with its NUL
    std::memcpy(out + at, words.c_str(row_words[r]), length);
    at += static_cast<std::uint32_t>(length);
    words.row_starts.push_back(at);
  }
  words.laid_out_rows = static_cast<std::uint32_t>(laid_out);
  out[size] = '\0';
}

}  // namespace lexfind
