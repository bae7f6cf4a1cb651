#include "index/word_text.h"

#include <algorithm>
#include <cstring>

namespace lexfind {

WordText split_lines(std::unique_ptr<char[]> bytes, std::size_t size, LoadAllowance& allowance) {
  char* const text = bytes.get();
  const std::size_t line_count = static_cast<std::size_t>(std::count(text, text + size, '\n'));
  WordText words;
  reserve_charged(words.starts, static_cast<std::uint64_t>(line_count) + 1, allowance);
  words.starts.push_back(0);
  // The words move towards the front as CR bytes drop out: `kept` never passes `start`.
  std::size_t kept = 0;
  std::size_t start = 0;
  for (std::size_t line = 0; line < line_count; ++line) {
    const std::size_t end =
        static_cast<std::size_t>(static_cast<const char*>(std::memchr(text + start, '\n', size - start)) - text);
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

}  // namespace lexfind
