// tests/trie_compare.h: lexfind's level-order trie read back node by node, and compared with the
// literal build's by path. Used by the trie tests and by the benchmark (on real dictionaries).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "index/word_index.h"
#include "tests/literal_trie.h"

namespace lexfind_test {

// The words as one load holds them, each followed by a NUL, with whatever bytes they hold (CR
// and LF included: no file is split here).
inline lexfind::WordText word_text_of(const std::vector<std::string>& words) {
  lexfind::WordText text;
  std::string bytes;
  text.starts.push_back(0);
  for (const std::string& word : words) {
    bytes += word;
    bytes += '\0';
    text.starts.push_back(static_cast<std::uint32_t>(bytes.size()));
  }
  text.bytes.reset(new char[bytes.size() + 1]);
  std::copy(bytes.begin(), bytes.end(), text.bytes.get());
  return text;
}

inline lexfind::WordIndex index_of(const std::vector<std::string>& words) {
  lexfind::LoadAllowance unlimited(~std::uint64_t{0});
  return lexfind::index_words(word_text_of(words), unlimited);
}

// The trie alone, with its whole-word entries (an index moves them into its words).
inline lexfind::SuffixTrie trie_of(const std::vector<std::string>& words) {
  lexfind::LoadAllowance unlimited(~std::uint64_t{0});
  return lexfind::build_trie(word_text_of(words), unlimited);
}

inline std::size_t node_count(const lexfind::SuffixTrie& trie) {
  return trie.nodes.empty() ? 0 : trie.nodes.size() - 1;  // less the end node
}

inline lexfind::EdgeMark edge_mark(const lexfind::SuffixTrie& trie, lexfind::NodeIndex node, int x) {
  const lexfind::TrieNode& n = trie.nodes[node];
  if (!(n.edges >> x & 1u)) return lexfind::MARK_NONE;
  return (n.word_edges >> x & 1u) ? lexfind::MARK_WORD : lexfind::MARK_SUFFIX;
}

// The child along letter x; the edge must exist.
inline lexfind::NodeIndex child(const lexfind::SuffixTrie& trie, lexfind::NodeIndex node, int x) {
  const lexfind::TrieNode& n = trie.nodes[node];
  return n.first_child + static_cast<lexfind::NodeIndex>(lexfind::count_bits(n.edges & lexfind::letters_below(x)));
}

// The entries of a node with their marks, in word order: an entry is a whole-word entry when the
// word stands among the node's whole-word entries too (`word_entries`: the trie's own, or an
// index's rows, where its trie's went).
inline std::vector<std::pair<lexfind::EdgeMark, lexfind::WordId>> entries_of(
    const lexfind::SuffixTrie& trie, const std::vector<lexfind::WordId>& word_entries,
    lexfind::NodeIndex node) {
  const lexfind::TrieNode& first = trie.nodes[node];
  const lexfind::TrieNode& end = trie.nodes[node + 1];
  std::vector<std::pair<lexfind::EdgeMark, lexfind::WordId>> list;
  lexfind::WordId const* whole = word_entries.data() + first.first_word_entry;
  lexfind::WordId const* const whole_end = word_entries.data() + end.first_word_entry;
  for (std::uint32_t e = first.first_entry; e < end.first_entry; ++e) {
    const lexfind::WordId word = trie.entries[e];
    const bool is_whole = whole != whole_end && *whole == word;
    if (is_whole) ++whole;
    list.emplace_back(is_whole ? lexfind::MARK_WORD : lexfind::MARK_SUFFIX, word);
  }
  if (whole != whole_end) list.emplace_back(lexfind::MARK_NONE, *whole);  // a stray: shows up
  return list;
}

// "" when both tries have the same nodes, reached by the same letters, each with the same edges
// and marks and the same entries in the same order; otherwise the path where they first differ.
// Both are walked together from the root. `word_entries`: as for entries_of.
inline std::string trie_difference(const lexfind::SuffixTrie& fast, const std::vector<lexfind::WordId>& word_entries,
                                   const std::vector<lexfind_literal::Node>& literal) {
  if (node_count(fast) != literal.size()) {
    return "node count " + std::to_string(node_count(fast)) + " against " +
           std::to_string(literal.size());
  }
  // Level order: each node's children follow the previous node's, from node 1 on.
  lexfind::NodeIndex next_child = 1;
  for (lexfind::NodeIndex n = 0; n < node_count(fast); ++n) {
    if (fast.nodes[n].first_child != next_child) return "node " + std::to_string(n) + " out of level order";
    next_child += static_cast<lexfind::NodeIndex>(lexfind::count_bits(fast.nodes[n].edges));
  }
  if (fast.nodes.back().first_child != next_child) return "the end node out of level order";
  struct Pair {
    lexfind::NodeIndex fast;
    std::uint32_t literal;
    std::string path;
  };
  std::vector<Pair> stack{{0, 0, ""}};
  while (!stack.empty()) {
    const Pair at = stack.back();
    stack.pop_back();
    const lexfind_literal::Node& b = literal[at.literal];
    const std::string where = "node '" + at.path + "'";
    for (int x = 0; x < lexfind::LETTER_COUNT; ++x) {
      if (static_cast<int>(edge_mark(fast, at.fast, x)) != static_cast<int>(b.edge_mark[x])) {
        return where + ": mark of letter " + std::string(1, static_cast<char>('a' + x));
      }
      if (b.edge_mark[x] != lexfind_literal::NONE) {
        stack.push_back({child(fast, at.fast, x), b.child[x], at.path + static_cast<char>('a' + x)});
      }
    }
    const auto entries = entries_of(fast, word_entries, at.fast);
    if (entries.size() != b.entries.size()) return where + ": entry count";
    for (std::size_t e = 0; e < entries.size(); ++e) {
      if (static_cast<int>(entries[e].first) != static_cast<int>(b.entries[e].mark) ||
          entries[e].second != b.entries[e].word) {
        return where + ": entry " + std::to_string(e);
      }
    }
  }
  return "";
}

inline std::string trie_difference(const lexfind::SuffixTrie& fast,
                                   const std::vector<lexfind_literal::Node>& literal) {
  return trie_difference(fast, fast.word_entries, literal);
}

}  // namespace lexfind_test
