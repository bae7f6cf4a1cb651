// tests/find_cases.h: the example word list and what each pattern lists from it, in order.
// Shared by the search's unit test and the tests that drive the built library.
#pragma once

#include <string>
#include <vector>

namespace lexfind_test {

struct FindCase {
  const char* pattern;
  std::vector<std::string> expected;  // in result order
};

// Word positions 0 to 8. Cats has only the suffix keys ats, ts and s; ca-t the whole-word key
// cat; banana the whole-word key and the suffix keys anana, nana, ana, na and a.
inline const std::vector<std::string> WORDS = {"cat",    "scat",   "at",     "cart",  "cat",
                                        "Cats",   "ca-t",   "banana", "a"};
inline const std::vector<std::string> EVERY_WORD = {"a", "at", "cat", "cat", "ca-t", "cart", "scat", "banana"};

inline const FindCase FIND_CASES[] = {
    // Exact, with and without the letter wildcard.
    {"cat", {"cat", "cat", "ca-t"}},
    {"c%t", {"cat", "cat", "ca-t"}},
    {"%", {"a"}},
    {"a%", {"at"}},
    {"cats", {}},  // Cats has no whole-word key
    // Ignored bytes: uppercase, digits, an inner star.
    {"Cat", {"at"}},
    {"c*t", {}},
    {"12", {}},
    {"CAT", {}},
    {"", {}},
    // Prefix, suffix, contains.
    {"ca*", {"cat", "cat", "ca-t", "cart"}},
    {"*at", {"cat", "scat", "at", "cat", "ca-t"}},
    {"*%t", {"cat", "scat", "at", "cat", "ca-t", "cart"}},
    {"*s", {"Cats"}},
    {"*at*", {"cat", "scat", "at", "cat", "ca-t", "Cats"}},
    {"*1", {}},
    // Stars around no letter list every word whose first byte is a letter, once.
    {"*", EVERY_WORD},
    {"**", EVERY_WORD},
    {"1*", EVERY_WORD},
    {"*1*", EVERY_WORD},
    {"*CAT*", EVERY_WORD},
    {"***", EVERY_WORD},  // the inner star is ignored: the frontier never leaves the root
    // Repeats are dropped only next to each other: banana is found at the keys a, ana and anana.
    {"*a*",
     {"banana", "a", "cat", "scat", "at", "cat", "ca-t", "banana", "cart", "Cats", "banana"}},
    {"*an*", {"banana"}},  // keys ana and anana: depths 3 and 5, nothing at depth 4 between
    {"*ana*", {"banana"}},
};

}  // namespace lexfind_test
