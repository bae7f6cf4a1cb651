#include "search/pattern_search.h"

namespace lexfind {

namespace {

using Frontier = std::vector<NodeIndex>;

// Every child of `frontier` along an edge marked at least `min_mark`: nodes in frontier order,
// and within a node letters a to z, so the next frontier stays in alphabetical order.
void step_any_letter(const std::vector<TrieNode>& nodes, const Frontier& frontier,
                     EdgeMark min_mark, Frontier& next) {
  next.clear();
  for (NodeIndex n : frontier) {
    const TrieNode& node = nodes[n];
    for (int x = 0; x < LETTER_COUNT; ++x) {
      if (node.edge_mark[x] >= min_mark) next.push_back(node.child[x]);
    }
  }
}

void step_letter(const std::vector<TrieNode>& nodes, const Frontier& frontier, int x,
                 EdgeMark min_mark, Frontier& next) {
  next.clear();
  for (NodeIndex n : frontier) {
    const TrieNode& node = nodes[n];
    if (node.edge_mark[x] >= min_mark) next.push_back(node.child[x]);
  }
}

void collect_entries(const std::vector<TrieNode>& nodes, const Frontier& frontier,
                     EdgeMark min_mark, std::vector<WordId>& collected) {
  for (NodeIndex n : frontier) {
    for (const WordRef& ref : nodes[n].entries) {
      if (ref.mark >= min_mark) collected.push_back(ref.word);
    }
  }
}

}  // namespace

ResultList search_pattern(const WordIndex& index, const std::string& pattern) {
  ResultList result;
  const std::vector<TrieNode>& nodes = index.nodes;
  if (nodes.empty()) return result;  // nothing loaded yet

  // The trailing star is taken first: "*" alone is a trailing star, "**" is both.
  std::string core = pattern;
  bool trailing_star = false;
  bool leading_star = false;
  if (!core.empty() && core.back() == '*') {
    trailing_star = true;
    core.pop_back();
  }
  if (!core.empty() && core.front() == '*') {
    leading_star = true;
    core.erase(0, 1);
  }
  EdgeMark min_mark = leading_star ? MARK_SUFFIX : MARK_WORD;

  Frontier frontier{0};
  Frontier next;
  for (char c : core) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '%') {
      step_any_letter(nodes, frontier, min_mark, next);
    } else if (is_letter(byte)) {
      step_letter(nodes, frontier, letter_index(byte), min_mark, next);
    } else {
      continue;  // every other byte, an inner "*" included, is ignored
    }
    frontier.swap(next);
    if (frontier.empty()) return result;
  }

  // "*...*" around nothing that matches a letter lists every word once, as "*" does, rather
  // than every suffix of every word.
  if (leading_star && trailing_star && frontier.size() == 1 && frontier[0] == 0) {
    min_mark = MARK_WORD;
  }

  std::vector<WordId> collected;
  while (!frontier.empty()) {
    collect_entries(nodes, frontier, min_mark, collected);
    if (!trailing_star) break;
    step_any_letter(nodes, frontier, min_mark, next);
    frontier.swap(next);
  }

  // Repeats are dropped only next to each other, by word position: equal lines are each listed.
  for (std::size_t i = 0; i < collected.size(); ++i) {
    if (i > 0 && collected[i] == collected[i - 1]) continue;
    result.push_back(index.words[collected[i]]);
  }
  return result;
}

}  // namespace lexfind
