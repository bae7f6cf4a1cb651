/*
 * Builds a trie of letter keys from a word list and answers patterns by walking it. Loading splits
 * the bytes into lines and inserts a key for each position of a line that holds a letter, so a
 * word's index is its line number from 0. A search moves a frontier of node indices from the root,
 * one letter a step, and collects the entries it reaches. Both halves rely on the rank of the
 * marks, NONE below SUFFIX below WORD.
 */
#include "tests/literal_trie.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "index/letters.h"

namespace lexfind_literal {

namespace {

using lexfind::is_letter;

// child is left unset, so child[x] may be read only where edge_mark[x] is not NONE.
Node reset_node() {
  Node node;
  std::fill(std::begin(node.edge_mark), std::end(node.edge_mark), NONE);
  return node;
}

void insert_key(std::vector<Node>& nodes, const std::string& text, std::size_t start, Mark mark,
                std::uint32_t word) {
  std::uint32_t current = 0;
  for (std::size_t k = start; k < text.size(); ++k) {
    const unsigned char byte = static_cast<unsigned char>(text[k]);
    if (!is_letter(byte)) continue;
    const int x = byte - 'a';
    if (nodes[current].edge_mark[x] == NONE) {
      // The size before push_back is the new node's index. Nodes are held by index because
      // push_back can move the array.
      const std::uint32_t fresh = static_cast<std::uint32_t>(nodes.size());
      nodes[current].edge_mark[x] = mark;
      nodes[current].child[x] = fresh;
      nodes.push_back(reset_node());
      current = fresh;
    } else {
      // An edge keeps the highest mark of the keys through it: "cat" makes the edges of "at"
      // SUFFIX, and a later word "at" raises them to WORD.
      if (nodes[current].edge_mark[x] < mark) nodes[current].edge_mark[x] = mark;
      current = nodes[current].child[x];
    }
  }
  nodes[current].entries.push_back(Ref{mark, word});
}

}  // namespace

// Empty lines stay as empty words, which keeps indices equal to line numbers; bytes after the last
// line feed make no word.
std::vector<std::string> split_lines(const char* bytes, std::size_t size) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < size) {
    const void* lf = std::memchr(bytes + start, '\n', size - start);
    if (lf == nullptr) break;
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes);
    std::string word;
    word.reserve(end - start);
    for (std::size_t k = start; k < end; ++k) {
      if (bytes[k] != '\r') word.push_back(bytes[k]);
    }
    words.push_back(std::move(word));
    start = end + 1;
  }
  return words;
}

std::vector<Node> build_trie(const std::vector<std::string>& words) {
  std::vector<Node> nodes;
  nodes.push_back(reset_node());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& text = words[i];
    for (std::size_t start = 0; start < text.size(); ++start) {
      if (!is_letter(static_cast<unsigned char>(text[start]))) continue;
      // "cat" gives cat as WORD, then at and t as SUFFIX; "-cat" gets SUFFIX keys only, since no
      // key starts at its byte 0.
      insert_key(nodes, text, start, start == 0 ? WORD : SUFFIX, static_cast<std::uint32_t>(i));
    }
  }
  return nodes;
}

namespace {

using Frontier = std::vector<std::uint32_t>;

// Children are appended in frontier order, then a to z, so each depth stays in key order.
void step_any_letter(const std::vector<Node>& nodes, const Frontier& frontier, Mark min_mark,
                     Frontier& next) {
  next.clear();
  for (std::uint32_t n : frontier) {
    const Node& node = nodes[n];
    for (int x = 0; x < LETTER_COUNT; ++x) {
      if (node.edge_mark[x] >= min_mark) next.push_back(node.child[x]);
    }
  }
}

void step_letter(const std::vector<Node>& nodes, const Frontier& frontier, int x, Mark min_mark,
                 Frontier& next) {
  next.clear();
  for (std::uint32_t n : frontier) {
    const Node& node = nodes[n];
    if (node.edge_mark[x] >= min_mark) next.push_back(node.child[x]);
  }
}

}  // namespace

std::vector<std::uint32_t> search_ids(const std::vector<Node>& nodes, const std::string& pattern) {
  std::vector<std::uint32_t> listed;
  if (nodes.empty()) return listed;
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
  Mark min_mark = leading_star ? SUFFIX : WORD;
  Frontier frontier{0};
  Frontier next;
  for (char c : core) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '%') {
      step_any_letter(nodes, frontier, min_mark, next);
    } else if (is_letter(byte)) {
      step_letter(nodes, frontier, byte - 'a', min_mark, next);
    } else {
      continue;
    }
    frontier.swap(next);
    if (frontier.empty()) return listed;
  }
  // A frontier still at the root means no step was taken, as with "**", which then lists whole
  // words just as "*" does.
  if (leading_star && trailing_star && frontier.size() == 1 && frontier[0] == 0) min_mark = WORD;
  std::vector<std::uint32_t> collected;
  while (!frontier.empty()) {
    for (std::uint32_t n : frontier) {
      for (const Ref& ref : nodes[n].entries) {
        // WORD edges can lead to SUFFIX entries: with "cat" and "at" loaded, pattern "at" must
        // pass over the entry of "cat".
        if (ref.mark >= min_mark) collected.push_back(ref.word);
      }
    }
    if (!trailing_star) break;
    step_any_letter(nodes, frontier, min_mark, next);
    frontier.swap(next);
  }
  // With "aa" and "ba", "*a*" collects 0, 1, 0 and lists all three; with "aa" alone it collects 0,
  // 0 and lists 0 once.
  for (std::size_t i = 0; i < collected.size(); ++i) {
    if (i > 0 && collected[i] == collected[i - 1]) continue;
    listed.push_back(collected[i]);
  }
  return listed;
}

bool load_word_list(Index& index, const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fseek(file, 0, SEEK_END);
  const long end = std::ftell(file);
  if (end < 0) {
    std::fclose(file);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(end);
  std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
  std::fseek(file, 0, SEEK_SET);
  const bool read = std::fread(buffer.get(), 1, size, file) == size;
  std::fclose(file);
  if (!read) return false;
  // index changes only after the last step that can return false, so a failed load keeps the old
  // list.
  Index fresh;
  fresh.words = split_lines(buffer.get(), size);
  buffer.reset();
  fresh.nodes = build_trie(fresh.words);
  std::swap(index.words, fresh.words);
  std::swap(index.nodes, fresh.nodes);
  return true;
}

}  // namespace lexfind_literal
