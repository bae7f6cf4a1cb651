#include "tests/reference_model.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace lexfind_test {

namespace {

bool letter(char c) { return c >= 'a' && c <= 'z'; }

struct Key {
  std::string letters;
  bool whole_word;
  std::uint32_t word;
};

std::vector<Key> keys_of(const std::vector<std::string>& words) {
  std::vector<Key> keys;
  for (std::uint32_t w = 0; w < words.size(); ++w) {
    const std::string& text = words[w];
    for (std::size_t start = 0; start < text.size(); ++start) {
      if (!letter(text[start])) continue;
      std::string letters;
      for (std::size_t k = start; k < text.size(); ++k) {
        if (letter(text[k])) letters += text[k];
      }
      keys.push_back(Key{letters, start == 0, w});
    }
  }
  return keys;
}

// Over the core's length, each letter equal and "%" agreeing with any letter.
bool agrees(const std::string& key, const std::string& core) {
  if (key.size() < core.size()) return false;
  for (std::size_t i = 0; i < core.size(); ++i) {
    if (core[i] != '%' && core[i] != key[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> reference_search(const std::vector<std::string>& words,
                                          const std::string& pattern) {
  std::string rest = pattern;
  const bool trailing = !rest.empty() && rest.back() == '*';
  if (trailing) rest.pop_back();
  const bool leading = !rest.empty() && rest.front() == '*';
  if (leading) rest.erase(0, 1);
  std::string core;  // the letters and "%" that walk; every other byte is ignored
  for (char c : rest) {
    if (letter(c) || c == '%') core += c;
  }
  // Only a leading star admits suffix keys, and "*" around no letter at all lists whole words.
  const bool suffix_keys_count = leading && !(trailing && core.empty());

  std::vector<Key> accepted;
  for (const Key& key : keys_of(words)) {
    if (!key.whole_word && !suffix_keys_count) continue;
    if (!trailing && key.letters.size() != core.size()) continue;
    if (agrees(key.letters, core)) accepted.push_back(key);
  }
  std::sort(accepted.begin(), accepted.end(), [](const Key& a, const Key& b) {
    return std::make_tuple(a.letters.size(), std::cref(a.letters), a.word) <
           std::make_tuple(b.letters.size(), std::cref(b.letters), b.word);
  });
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < accepted.size(); ++i) {
    if (i > 0 && accepted[i].word == accepted[i - 1].word) continue;
    listed.push_back(words[accepted[i].word]);
  }
  return listed;
}

}  // namespace lexfind_test
