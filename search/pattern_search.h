// search/pattern_search.h: search_pattern, the walk of the suffix trie behind lx_find.
//
// The pattern language: a..z match themselves, "%" matches any one letter, a "*" as the last
// byte lets the match run on to the end of the word, a "*" as the first byte lets it begin at
// any letter of the word; every other byte is ignored.
//
// How the walk goes: the stars are taken off, leaving the core. A frontier of nodes, all at one
// depth, starts at the root and steps once for each letter or "%" of the core. A pattern that
// must match from a word's first letter follows only MARK_WORD edges and collects only
// whole-word entries; a leading "*" lets suffix keys count too. The entries of the final frontier
// are collected, and with a trailing "*" those of every depth below it as well, one depth at a
// time.
//
// The trie is in level order (index/suffix_trie.h), so the frontier is a list of runs of
// consecutive nodes: "%" and each depth below a trailing "*" turn a run into the run of its
// children, and collecting a depth copies one slice of an entry array per run. A letter picks
// single children out of the runs. Where whole words are needed, a run may hold nodes reached by
// suffix edges; they hold no whole-word entries and lead only to suffix edges, so they add
// nothing.
//
// The order that follows: by the length of the key at which a word was found, then by that key
// alphabetically, then by position in the word list. A word collected twice in a row is listed
// once; collected again later, it is listed again. A word has one key of each length at most, so
// a depth lists it once at most, and a repeat can only stand where one depth's list meets the
// next non-empty one.
//
// Tested by tests/pattern_search_test.cpp, and against the brute-force model of
// tests/reference_model.h.
#pragma once

#include <string>
#include <vector>

#include "index/word_index.h"

namespace lexfind {

// The words that `pattern` lists from `index`, as word positions in result order, repeats next to
// each other already dropped; nothing when no word list has been loaded. The list is counted
// first and allocated once, in `storage` where that has room (its contents are dropped).
// Changes nothing; may raise std::bad_alloc. What it holds is bounded by the trie's entries,
// which the load paid for.
std::vector<WordId> search_pattern(const WordIndex& index, const std::string& pattern,
                                   std::vector<WordId> storage = {});

}  // namespace lexfind
