#include "search/pattern_search.h"

#include <utility>

#include "index/suffix_trie.h"

namespace lexfind {

ParsedPattern parse_pattern(const std::string& pattern) {
  ParsedPattern parsed;
  std::size_t begin = 0;
  std::size_t end = pattern.size();
  if (end > begin && pattern[end - 1] == '*') {
    parsed.trailing_star = true;
    --end;
  }
  if (end > begin && pattern[begin] == '*') {
    parsed.leading_star = true;
    ++begin;
  }
  for (std::size_t k = begin; k < end; ++k) {
    const unsigned char byte = static_cast<unsigned char>(pattern[k]);
    if (byte == '%' || is_letter(byte)) parsed.core += static_cast<char>(byte);
  }
  return parsed;
}

Engine choose_engine(const ParsedPattern& pattern) {
  if (pattern.leading_star) return Engine::TRIE_WALK;
  // Letters only up to the first "%": the walk picks one node per letter and then takes whole
  // runs of nodes, which costs what the words listed do.
  const std::size_t first_any = pattern.core.find('%');
  if (first_any == std::string::npos) return Engine::TRIE_WALK;
  if (pattern.trailing_star && pattern.core.find_first_not_of('%', first_any) == std::string::npos) {
    return Engine::TRIE_WALK;
  }
  return Engine::POSITION_MATCH;
}

std::vector<WordId> search_with(Engine engine, const WordIndex& index, const ParsedPattern& pattern,
                                std::vector<WordId> storage) {
  return engine == Engine::POSITION_MATCH ? match_positions(index, pattern, std::move(storage))
                                          : walk_trie(index, pattern, std::move(storage));
}

std::vector<WordId> search_pattern(const WordIndex& index, const std::string& pattern,
                                   std::vector<WordId> storage) {
  const ParsedPattern parsed = parse_pattern(pattern);
  return search_with(choose_engine(parsed), index, parsed, std::move(storage));
}

std::size_t count_with(Engine engine, const WordIndex& index, const ParsedPattern& pattern) {
  return engine == Engine::POSITION_MATCH ? count_positions(index, pattern) : count_walk(index, pattern);
}

std::size_t count_pattern(const WordIndex& index, const std::string& pattern) {
  const ParsedPattern parsed = parse_pattern(pattern);
  return count_with(choose_engine(parsed), index, parsed);
}

}  // namespace lexfind
