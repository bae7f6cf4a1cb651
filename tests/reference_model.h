// tests/reference_model.h: what a pattern lists, worked out by brute force from the words alone,
// without the trie or the frontier walk, to disagree with search_pattern when it goes wrong.
//
// Every word has one key for each position that holds a letter a..z: the letters from there on,
// other bytes dropped. The key from position 0 is the whole-word key, the others suffix keys.
// A pattern lists the words of the keys it accepts, ordered by key length, then key, then word
// position, with a word collected twice in a row listed once.
#pragma once

#include <string>
#include <vector>

namespace lexfind_test {

std::vector<std::string> reference_search(const std::vector<std::string>& words,
                                          const std::string& pattern);

}  // namespace lexfind_test
