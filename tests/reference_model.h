// tests/reference_model.h: what a pattern lists, worked out by brute force from the words alone,
// without the trie or the frontier walk, to disagree with search_pattern when it goes wrong.
//
// Every word has one key for each position that holds a letter a..z: the letters from there on,
// other bytes dropped. The key from position 0 is the whole-word key, the others suffix keys.
// A pattern lists the words of the keys it accepts, ordered by key length, then key, then word
// position, with a word collected twice in a row listed once.
//
// ReferenceModel works the keys out once, so that many patterns can be run against a large word
// list; each search still tests every key that could agree with the pattern's first letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexfind_test {

class ReferenceModel {
 public:
  explicit ReferenceModel(std::vector<std::string> words);
  std::vector<std::string> search(const std::string& pattern) const;
  const std::vector<std::string>& words() const { return words_; }

 private:
  struct Key {
    std::uint32_t word;
    std::uint32_t start;  // into letters_[word]
  };
  std::string_view letters_of(const Key& key) const;
  bool whole_word(const Key& key) const;

  std::vector<std::string> words_;
  std::vector<std::string> letters_;  // the letters a..z of each word, other bytes dropped
  std::vector<bool> starts_with_letter_;
  // Every key, filed by its first letter, and (keys of two letters or more) by its first two.
  std::vector<Key> by_first_[26];
  std::vector<Key> by_first_two_[26 * 26];
};

// One search on a word list: ReferenceModel(words).search(pattern).
std::vector<std::string> reference_search(const std::vector<std::string>& words,
                                          const std::string& pattern);

// The words of a word list file's bytes, by the loading rule written out again: every LF ends a
// word, CR bytes are dropped wherever they stand, the bytes after the last LF are not a word.
std::vector<std::string> reference_lines(const std::string& bytes);

}  // namespace lexfind_test
