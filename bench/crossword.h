// bench/crossword.h: the crossword workload and the two structures a host would otherwise write
// for it, for bench/lexfind_bench.cpp.
//
// A program that builds or fills a grid asks for words of a known length with some letters known:
// `%%a%%%e%`. The workload draws such patterns from the list's own lowercase words, keeping about
// a third of the letters. The peers, each over the list's whole words (first byte a letter,
// letters a..z only, other bytes passed over, as lexfind reads them):
// - LengthScan: the words grouped by the number of their letters, and a scan of the group of the
//   pattern's length (of every length from it up, with a trailing "*") comparing letters;
// - PositionBitsets: per length, one bitset per position and letter over that length's words,
//   written the plain way: for every length taken, a fresh all-ones bitset ANDed with each known
//   letter's, then its set bits read out;
// - TightBitsets: the same bitsets as a careful author writes them: in one array, with each one's
//   count of words, nothing allocated by a query, the known letter with the fewest words first, a
//   machine word of it that is zero passing over the others', a letter no word holds ending the
//   length at once.
// Each collects pointers to the matching words, which a host then reads, as it reads lexfind's.
// They answer patterns without a leading "*", the crossword kind.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace lexfind_bench {

inline bool is_letter(unsigned char c) { return c >= 'a' && c <= 'z'; }

struct WorkloadSettings {
  unsigned seed = 20261214;
  int patterns = 3000;
  std::size_t shortest = 4;  // letters in the words drawn
  std::size_t longest = 14;
  double kept = 1.0 / 3.0;   // the share of letters each pattern keeps (at least one)
};

// Patterns from words of lowercase letters only, of `shortest` to `longest` letters: each letter
// kept with probability `kept`, else "%"; a pattern keeps one letter at least.
inline std::vector<std::string> crossword_workload(const std::vector<std::string>& words,
                                                   const WorkloadSettings& settings) {
  std::vector<const std::string*> pool;
  for (const std::string& word : words) {
    if (word.size() < settings.shortest || word.size() > settings.longest) continue;
    bool lowercase = true;
    for (char c : word) lowercase = lowercase && is_letter(static_cast<unsigned char>(c));
    if (lowercase) pool.push_back(&word);
  }
  std::vector<std::string> patterns;
  if (pool.empty()) return patterns;
  std::mt19937 random(settings.seed);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::bernoulli_distribution keep(settings.kept);
  while (static_cast<int>(patterns.size()) < settings.patterns) {
    std::string pattern = *pool[pick(random)];
    bool any = false;
    for (char& c : pattern) {
      if (keep(random)) {
        any = true;
      } else {
        c = '%';
      }
    }
    if (!any) pattern[std::uniform_int_distribution<std::size_t>(0, pattern.size() - 1)(random)] =
        (*pool[pick(random)])[0];
    patterns.push_back(pattern);
  }
  return patterns;
}

// A pattern as a host that matches by hand takes it apart: the stars, and the core of letters and
// "%" between them (the trailing star taken first, as lexfind does).
struct ScanPattern {
  bool leading = false;
  bool trailing = false;
  std::string core;  // letters and '%'
};

inline ScanPattern parse(const std::string& pattern) {
  ScanPattern p;
  std::string rest = pattern;
  if (!rest.empty() && rest.back() == '*') {
    p.trailing = true;
    rest.pop_back();
  }
  if (!rest.empty() && rest.front() == '*') {
    p.leading = true;
    rest.erase(0, 1);
  }
  for (char c : rest) {
    if (is_letter(static_cast<unsigned char>(c)) || c == '%') p.core += c;
  }
  return p;
}

// The words of each number of letters, with their letters.
class LengthGroups {
 public:
  explicit LengthGroups(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      if (word.empty() || !is_letter(static_cast<unsigned char>(word[0]))) continue;
      std::string letters;
      for (char c : word) {
        if (is_letter(static_cast<unsigned char>(c))) letters += c;
      }
      if (groups_.size() <= letters.size()) groups_.resize(letters.size() + 1);
      groups_[letters.size()].words.push_back(word.c_str());
      groups_[letters.size()].letters += letters;
    }
  }

  struct Group {
    std::vector<const char*> words;
    std::string letters;  // each word's letters, one after the other
  };
  const std::vector<Group>& groups() const { return groups_; }

 private:
  std::vector<Group> groups_;
};

// Reads every word found, as a host reads its results; returns the bytes read. The reads happen
// here: the compiler sees that nothing outside can change the words, and would otherwise be free
// to move them past the clock's next reading.
inline std::size_t read_all(const std::vector<const char*>& found) {
  std::size_t sum = 0;
  for (const char* word : found) sum += std::strlen(word);
  asm volatile("" : "+r"(sum) : : "memory");
  return sum;
}

class LengthScan {
 public:
  explicit LengthScan(const LengthGroups& groups) : groups_(groups) {}

  void find(const ScanPattern& p, std::vector<const char*>& found) const {
    found.clear();
    const std::size_t n = p.core.size();
    const auto& groups = groups_.groups();
    for (std::size_t length = n; length < groups.size(); ++length) {
      const LengthGroups::Group& group = groups[length];
      for (std::size_t w = 0; w < group.words.size(); ++w) {
        const char* letters = group.letters.data() + w * length;
        std::size_t k = 0;
        while (k < n && (p.core[k] == '%' || p.core[k] == letters[k])) ++k;
        if (k == n) found.push_back(group.words[w]);
      }
      if (!p.trailing) break;
    }
  }

 private:
  const LengthGroups& groups_;
};

class PositionBitsets {
 public:
  explicit PositionBitsets(const LengthGroups& groups) : groups_(groups) {
    const auto& all = groups.groups();
    bits_.resize(all.size());
    for (std::size_t length = 0; length < all.size(); ++length) {
      const std::size_t count = all[length].words.size();
      const std::size_t words = (count + 63) / 64;
      bits_[length].assign(length * 26, std::vector<std::uint64_t>(words, 0));
      for (std::size_t w = 0; w < count; ++w) {
        for (std::size_t p = 0; p < length; ++p) {
          bits_[length][p * 26 + (all[length].letters[w * length + p] - 'a')][w / 64] |=
              std::uint64_t{1} << (w % 64);
        }
      }
    }
  }

  void find(const ScanPattern& p, std::vector<const char*>& found) const {
    found.clear();
    const std::size_t n = p.core.size();
    const auto& all = groups_.groups();
    for (std::size_t length = n; length < all.size(); ++length) {
      const std::vector<const char*>& words = all[length].words;
      if (!words.empty()) {
        std::vector<std::uint64_t> agree((words.size() + 63) / 64, ~std::uint64_t{0});
        for (std::size_t k = 0; k < n; ++k) {
          if (p.core[k] == '%') continue;
          const std::vector<std::uint64_t>& set = bits_[length][k * 26 + (p.core[k] - 'a')];
          for (std::size_t i = 0; i < agree.size(); ++i) agree[i] &= set[i];
        }
        for (std::size_t i = 0; i < agree.size(); ++i) {
          for (std::uint64_t bits = agree[i]; bits != 0; bits &= bits - 1) {
            const std::size_t w = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            if (w < words.size()) found.push_back(words[w]);
          }
        }
      }
      if (!p.trailing) break;
    }
  }

  std::size_t bytes() const {
    std::size_t total = 0;
    for (const auto& length : bits_) {
      for (const auto& set : length) total += set.size() * sizeof(std::uint64_t);
    }
    return total;
  }

 private:
  const LengthGroups& groups_;
  std::vector<std::vector<std::vector<std::uint64_t>>> bits_;  // [length][position * 26 + letter]
};


class TightBitsets {
 public:
  explicit TightBitsets(const LengthGroups& groups) : groups_(groups) {
    const auto& all = groups.groups();
    lengths_.resize(all.size());
    std::size_t total = 0;
    for (std::size_t length = 0; length < all.size(); ++length) {
      lengths_[length].words = (all[length].words.size() + 63) / 64;
      lengths_[length].first = total;
      total += length * 26;
    }
    sets_.resize(total);
    std::size_t words = 0;
    for (std::size_t length = 0; length < all.size(); ++length) {
      for (std::size_t s = 0; s < length * 26; ++s) {
        sets_[lengths_[length].first + s].at = words;
        words += lengths_[length].words;
      }
    }
    bits_.assign(words, 0);
    for (std::size_t length = 0; length < all.size(); ++length) {
      for (std::size_t w = 0; w < all[length].words.size(); ++w) {
        for (std::size_t p = 0; p < length; ++p) {
          Set& set = sets_[lengths_[length].first + p * 26 + (all[length].letters[w * length + p] - 'a')];
          bits_[set.at + w / 64] |= std::uint64_t{1} << (w % 64);
          ++set.count;
        }
      }
    }
    known_.reserve(all.size());  // the most letters a pattern can know
  }

  void find(const ScanPattern& p, std::vector<const char*>& found) const {
    found.clear();
    const std::size_t n = p.core.size();
    const auto& all = groups_.groups();
    for (std::size_t length = n; length < all.size(); ++length) {
      find_length(p, length, all[length].words, found);
      if (!p.trailing) break;
    }
  }

  std::size_t bytes() const {
    return bits_.size() * sizeof(std::uint64_t) + sets_.size() * sizeof(Set) +
           lengths_.size() * sizeof(Length);
  }

 private:
  struct Set {
    std::size_t at = 0;     // into bits_
    std::uint32_t count = 0;  // words holding the letter there
  };
  struct Length {
    std::size_t first = 0;  // into sets_: position * 26 + letter
    std::size_t words = 0;  // machine words a bitset
  };

  // A known letter of the query: its bitset and how many words it holds.
  struct Known {
    const std::uint64_t* bits;
    std::uint32_t count;
  };

  void find_length(const ScanPattern& p, std::size_t length, const std::vector<const char*>& words,
                   std::vector<const char*>& found) const {
    if (words.empty()) return;
    const Set* const sets = sets_.data() + lengths_[length].first;
    known_.clear();
    for (std::size_t k = 0; k < p.core.size(); ++k) {
      if (p.core[k] == '%') continue;
      const Set& set = sets[k * 26 + (p.core[k] - 'a')];
      if (set.count == 0) return;
      known_.push_back(Known{bits_.data() + set.at, set.count});
    }
    if (known_.empty()) {
      found.insert(found.end(), words.begin(), words.end());
      return;
    }
    std::sort(known_.begin(), known_.end(), [](const Known& a, const Known& b) { return a.count < b.count; });
    // In locals, which the stores of push_back cannot be taken to change.
    const Known* const known = known_.data();
    const std::size_t known_count = known_.size();
    const std::uint64_t* const leader = known[0].bits;
    const char* const* const row = words.data();
    const std::size_t machine_words = lengths_[length].words;
    for (std::size_t i = 0; i < machine_words; ++i) {
      std::uint64_t agree = leader[i];
      for (std::size_t k = 1; agree != 0 && k < known_count; ++k) agree &= known[k].bits[i];
      for (; agree != 0; agree &= agree - 1) found.push_back(row[i * 64 + static_cast<std::size_t>(__builtin_ctzll(agree))]);
    }
  }

  const LengthGroups& groups_;
  std::vector<Length> lengths_;
  std::vector<Set> sets_;
  std::vector<std::uint64_t> bits_;
  mutable std::vector<Known> known_;  // a query's working space, kept: one query at a time
};

}  // namespace lexfind_bench
