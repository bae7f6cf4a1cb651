// search/pattern_search.h: search_pattern, the walk of the suffix trie behind lx_find, and
// ResultList, the ordered words it lists.
//
// The pattern language: a..z match themselves, "%" matches any one letter, a "*" as the last
// byte lets the match run on to the end of the word, a "*" as the first byte lets it begin at
// any letter of the word; every other byte is ignored.
//
// How the walk goes: the stars are taken off, leaving the core. A frontier of nodes, all at one
// depth, starts at the root and steps once for each letter or "%" of the core. A pattern that
// must match from a word's first letter follows only MARK_WORD edges and collects only MARK_WORD
// entries; a leading "*" lets suffix keys count too. The entries of the final frontier are
// collected, and with a trailing "*" those of every depth below it as well, one depth at a time.
//
// The order that follows: by the length of the key at which a word was found, then by that key
// alphabetically, then by position in the word list. A word collected twice in a row is listed
// once; collected again later, it is listed again.
//
// Tested by tests/pattern_search_test.cpp, and against the brute-force model of
// tests/reference_model.h.
#pragma once

#include <string>
#include <vector>

#include "index/word_index.h"

namespace lexfind {

// The words of one search, position 0 first, each a copy of a string of WordIndex::words.
using ResultList = std::vector<std::string>;

// Runs `pattern` against the trie of `index`; nothing when no word list has been loaded.
// Changes nothing; may raise std::bad_alloc.
ResultList search_pattern(const WordIndex& index, const std::string& pattern);

}  // namespace lexfind
