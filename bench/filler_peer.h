// bench/filler_peer.h: the scores the filler bench gives a word list, the lists it writes, its
// patterns, and the index a web crossword constructor keeps for its fill: the peer of lexfind's
// scored lists, query options and letters that fit, for bench/filler_bench.cpp.
//
// Scores. A word's score is the 32-bit FNV-1a hash of its bytes (the line as lexfind keeps it:
// CR bytes dropped), mod 101: 0 to 100, spread evenly and unrelated to the word's letters, so
// that the best words of a pattern are anywhere in its alphabetical list, and with a few thousand
// words on each score, so that the tie order counts. The scored list is the word list with
// ";SCORE" after each word.
//
// Words, as lexfind reads a list opened with scores and case folded: every LF-ended line a word,
// CR bytes dropped, the bytes after the last LF no word; a line whose text after its last ";" is
// a signed 32-bit number is the word before it with that score; a word's key is its bytes a to z,
// A to Z taken as a to z, the rest passed over; a word with an empty key is left out.
//
// The peer. For each key length, the words of that length sorted as lexfind's order by score sorts
// them: score, highest first, then key alphabetically, then line. Over them, for each position
// and letter, a bitset (machine words of 64 bits) of the words with that letter there, with its
// count of words; beside them each word's line, score, key and text. A query gives a set of
// letters for each position (a 26-bit mask: a letter known, a set after propagation, or all 26):
// - the words that fit: for each position that is not all 26, its letters' bitsets ORed (or, for
//   a set of more than 13, the other letters' bitsets ORed and the result inverted: every word has
//   one letter there), ANDed, the most selective position first, a block of 256 machine words at
//   a time, term by term, in loops the compiler gives its vector instructions; a block that turns
//   zero passes over the rest, and once its words are few against the ORs left, they are checked
//   by their keys instead; nothing allocated by a query;
// - a minimum score: the layout by score puts the words under it at the end of each length, so
//   the bitsets are read only up to the first of them (found by binary search);
// - the first k by score: the first k set bits, in blocks from 8 machine words up, stopping there;
// - the letters that fit: for each position and each of its letters, the popcount of the matching
//   machine words ANDed with that letter's bitset, the last letter of each position taken as the
//   rest of the total; a machine word with few matches counts them from their keys instead (its
//   bits walked, one count a position each), whichever takes fewer steps; a position of one
//   letter is the total; a pattern with every position open and no minimum takes the bitsets'
//   own counts.
// Its popcounts are the processor's instruction where it has one (chosen when the program starts),
// as a careful author's build would have them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace lexfind_bench {

constexpr std::uint32_t ALL_LETTERS = (1u << 26) - 1;

// The lines of a word list as lexfind splits them: LF ends a word, CR bytes dropped, the bytes
// after the last LF no word.
inline std::vector<std::string> split_list(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  return lines;
}

// The bench's score of a word: FNV-1a (32-bit) of its bytes, mod 101.
inline std::int32_t filler_score(const std::string& word) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : word) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash % 101);
}

// The scored list of `lines`: each word, ";", its score, LF.
inline std::string scored_list(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& word : lines) {
    out += word;
    out += ';';
    out += std::to_string(filler_score(word));
    out += '\n';
  }
  return out;
}

// A line of a scored list taken apart as lexfind takes it: the text after the last ";" a signed
// 32-bit number ("-", "+" or neither, then one digit or more and nothing else). False for any
// other line.
inline bool split_scored(const std::string& line, std::string& word, std::int32_t& score) {
  const std::size_t at = line.rfind(';');
  if (at == std::string::npos) return false;
  std::size_t k = at + 1;
  bool negative = false;
  if (k < line.size() && (line[k] == '-' || line[k] == '+')) negative = line[k++] == '-';
  if (k == line.size()) return false;
  std::int64_t value = 0;
  for (; k < line.size(); ++k) {
    if (line[k] < '0' || line[k] > '9') return false;
    value = value * 10 + (line[k] - '0');
    if (value > std::int64_t{1} << 31) return false;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  word = line.substr(0, at);
  score = static_cast<std::int32_t>(value);
  return true;
}

// A word's key: its bytes a to z, and A to Z as a to z where `fold`, the rest passed over.
inline std::string key_of(const std::string& word, bool fold) {
  std::string key;
  for (char c : word) {
    if (c >= 'a' && c <= 'z') {
      key += c;
    } else if (fold && c >= 'A' && c <= 'Z') {
      key += static_cast<char>(c - 'A' + 'a');
    }
  }
  return key;
}

// ---- The patterns ----

// A crossword pattern as the bench gives it to both sides: its text for lexfind (the richer
// syntax) and the letters each position may hold, for the peer.
struct FillPattern {
  std::string text;
  std::vector<std::uint32_t> cells;
};

// A pattern of letters and "%" (the crossword workload's) as cells.
inline FillPattern fill_pattern(const std::string& text) {
  FillPattern p;
  p.text = text;
  for (char c : text) p.cells.push_back(c == '%' ? ALL_LETTERS : 1u << (c - 'a'));
  return p;
}

// The same pattern after propagation: each "%" a set of 3 to 20 letters that holds the letter of
// the word the pattern was drawn from (so that word still fits) and others drawn at random,
// written "[...]" in alphabetical order.
inline FillPattern set_pattern(const std::string& text, const std::string& source,
                               std::mt19937& random) {
  FillPattern p;
  std::uniform_int_distribution<int> size(3, 20);
  std::uniform_int_distribution<int> letter(0, 25);
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '%') {
      p.text += text[k];
      p.cells.push_back(1u << (text[k] - 'a'));
      continue;
    }
    std::uint32_t set = 1u << (source[k] - 'a');
    const int want = size(random);
    while (__builtin_popcount(set) < want) set |= 1u << letter(random);
    p.text += '[';
    for (int x = 0; x < 26; ++x) {
      if (set >> x & 1) p.text += static_cast<char>('a' + x);
    }
    p.text += ']';
    p.cells.push_back(set);
  }
  return p;
}

// ---- The peer ----

// Popcounts through the processor's instruction where it has one: the bench is built for the
// baseline x86-64, which has none, and a careful author's build would not go without it.
#if defined(__x86_64__) && defined(__GNUC__)
#define LEXFIND_BENCH_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define LEXFIND_BENCH_POPCOUNT_CLONES
#endif

class FillerPeer {
 public:
  // What a query found, in the order by score.
  struct Found {
    std::vector<const char*> words;
    std::vector<std::uint32_t> lines;
    std::vector<std::int32_t> scores;
    void clear() {
      words.clear();
      lines.clear();
      scores.clear();
    }
  };

  // The index of the scored list whose bytes are `bytes`, its case folded where `fold`. Sets
  // `bad_line` (from 1) to a line without a score, else 0.
  FillerPeer(const std::string& bytes, bool fold, std::size_t& bad_line) {
    bad_line = 0;
    const std::vector<std::string> lines = split_list(bytes);
    struct Entry {
      std::uint32_t line;
      std::int32_t score;
      std::string word, key;
    };
    std::vector<std::vector<Entry>> by_length;
    for (std::size_t line = 0; line < lines.size(); ++line) {
      Entry entry;
      if (!split_scored(lines[line], entry.word, entry.score)) {
        if (bad_line == 0) bad_line = line + 1;
        continue;
      }
      entry.key = key_of(entry.word, fold);
      if (entry.key.empty()) continue;
      entry.line = static_cast<std::uint32_t>(line);
      if (by_length.size() <= entry.key.size()) by_length.resize(entry.key.size() + 1);
      by_length[entry.key.size()].push_back(std::move(entry));
    }
    lengths_.resize(by_length.size());
    std::size_t text_bytes = 0;
    for (const auto& entries : by_length) {
      for (const Entry& e : entries) text_bytes += e.word.size() + 1;
    }
    text_.reserve(text_bytes);  // the words' pointers stay where they are
    for (std::size_t length = 1; length < by_length.size(); ++length) {
      std::vector<Entry>& entries = by_length[length];
      std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.key != b.key) return a.key < b.key;
        return a.line < b.line;
      });
      Length& l = lengths_[length];
      const std::size_t n = entries.size();
      l.count = n;
      l.machine_words = (n + 63) / 64;
      l.bits.assign(length * 26 * l.machine_words, 0);
      l.set_counts.assign(length * 26, 0);
      l.keys.resize(n * length);
      for (std::size_t w = 0; w < n; ++w) {
        const Entry& e = entries[w];
        l.lines.push_back(e.line);
        l.scores.push_back(e.score);
        l.words.push_back(text_.data() + text_.size());
        text_.append(e.word.c_str(), e.word.size() + 1);
        for (std::size_t p = 0; p < length; ++p) {
          const unsigned x = static_cast<unsigned char>(e.key[p]) - 'a';
          l.keys[w * length + p] = static_cast<std::uint8_t>(x);
          l.bits[(p * 26 + x) * l.machine_words + w / 64] |= std::uint64_t{1} << (w % 64);
          ++l.set_counts[p * 26 + x];
        }
      }
    }
    terms_.reserve(64);
    sets_.reserve(64 * 13);
    dense_.reserve(1 << 16);
    open_.reserve(lengths_.size());
    block_.resize(BLOCK);
    ors_.resize(BLOCK);
  }

  // The letters that fit `cells`: counts[p * 26 + x] the words with letter x at position p (the
  // array has cells.size() * 26 numbers); returns the words in all. `min_score` NULL: no minimum.
  std::uint32_t letters(const std::vector<std::uint32_t>& cells, const std::int32_t* min_score,
                        std::uint32_t* counts) const {
    const std::size_t length = cells.size();
    std::fill(counts, counts + length * 26, 0u);
    if (length >= lengths_.size() || lengths_[length].count == 0) return 0;
    const Length& l = lengths_[length];
    const std::size_t cut = cut_at(l, min_score);
    if (!prepare(l, cells, cut)) return 0;
    if (terms_.empty() && cut == l.count) {
      // Every position open, every word: the bitsets' own counts.
      std::copy(l.set_counts.begin(), l.set_counts.end(), counts);
      return static_cast<std::uint32_t>(l.count);
    }
    return count_letters(l, cells, cut, counts);
  }

  // Every word that fits, in the order by score, into `found` (words and lines).
  void list(const std::vector<std::uint32_t>& cells, const std::int32_t* min_score,
            Found& found) const {
    collect(cells, min_score, SIZE_MAX, false, found);
  }

  // The first `k` words that fit in the order by score, with their lines and scores.
  void best(const std::vector<std::uint32_t>& cells, const std::int32_t* min_score, std::size_t k,
            Found& found) const {
    collect(cells, min_score, k, true, found);
  }

  // The words that fit, by a plain scan of the length's keys: what the index is checked against.
  std::uint32_t scan_letters(const std::vector<std::uint32_t>& cells, const std::int32_t* min_score,
                             std::uint32_t* counts,
                             std::vector<std::uint32_t>* lines = nullptr) const {
    const std::size_t length = cells.size();
    std::fill(counts, counts + length * 26, 0u);
    if (lines) lines->clear();
    if (length >= lengths_.size()) return 0;
    const Length& l = lengths_[length];
    std::uint32_t total = 0;
    for (std::size_t w = 0; w < l.count; ++w) {
      if (min_score && l.scores[w] < *min_score) continue;
      std::size_t p = 0;
      while (p < length && (cells[p] >> l.keys[w * length + p] & 1)) ++p;
      if (p < length) continue;
      ++total;
      for (p = 0; p < length; ++p) ++counts[p * 26 + l.keys[w * length + p]];
      if (lines) lines->push_back(l.lines[w]);
    }
    return total;
  }

  // The index's memory: bitsets, keys, lines, scores, the words' pointers and text.
  std::size_t bytes() const {
    std::size_t total = text_.capacity();
    for (const Length& l : lengths_) {
      total += l.bits.capacity() * sizeof(std::uint64_t) +
               l.set_counts.capacity() * sizeof(std::uint32_t) + l.keys.capacity() +
               l.lines.capacity() * sizeof(std::uint32_t) +
               l.scores.capacity() * sizeof(std::int32_t) +
               l.words.capacity() * sizeof(const char*);
    }
    return total;
  }

  // The words the index holds (a key of one letter or more).
  std::size_t words() const {
    std::size_t total = 0;
    for (const Length& l : lengths_) total += l.count;
    return total;
  }

 private:
  struct Length {
    std::size_t count = 0;                  // words of this length
    std::size_t machine_words = 0;          // in each bitset
    std::vector<std::uint64_t> bits;        // [(position * 26 + letter) * machine_words + i]
    std::vector<std::uint32_t> set_counts;  // [position * 26 + letter]: words in that bitset
    std::vector<std::uint8_t> keys;         // [word * length + position]: letter, 0 to 25
    std::vector<std::uint32_t> lines;       // [word]
    std::vector<std::int32_t> scores;       // [word], highest first
    std::vector<const char*> words;         // [word], into text_
  };

  // A position that is not all 26 letters: the OR of `count` bitsets from sets_[first], inverted
  // where `negate`; `estimate` the words it lets through; `rest` the bitsets it and the terms
  // after it OR.
  struct Term {
    std::size_t first;
    std::uint32_t count;
    bool negate;
    std::uint32_t estimate;
    std::uint32_t position, cell;
    std::size_t rest;
  };

  static constexpr std::size_t BLOCK = 256;  // machine words the words that fit are worked out by

  // A machine word of the words that fit: its place and bits.
  struct Dense {
    std::uint32_t at;
    std::uint64_t bits;
  };

  // The words before the first under the minimum.
  static std::size_t cut_at(const Length& l, const std::int32_t* min_score) {
    if (min_score == nullptr) return l.count;
    const std::int32_t least = *min_score;
    return static_cast<std::size_t>(
        std::partition_point(l.scores.begin(), l.scores.end(),
                             [least](std::int32_t s) { return s >= least; }) -
        l.scores.begin());
  }

  // The query's terms, most selective first; false when no word can fit.
  LEXFIND_BENCH_POPCOUNT_CLONES
  bool prepare(const Length& l, const std::vector<std::uint32_t>& cells, std::size_t cut) const {
    terms_.clear();
    sets_.clear();
    if (cut == 0) return false;
    const std::size_t length = cells.size();
    const std::uint32_t* const set_counts = l.set_counts.data();
    for (std::size_t p = 0; p < length; ++p) {
      const std::uint32_t cell = cells[p] & ALL_LETTERS;
      if (cell == ALL_LETTERS) continue;
      if (cell == 0) return false;
      Term term{sets_.size(), 0, __builtin_popcount(cell) > 13, 0, static_cast<std::uint32_t>(p),
                cell,         0};
      for (std::uint32_t in = cell; in != 0; in &= in - 1) {
        term.estimate += set_counts[p * 26 + static_cast<unsigned>(__builtin_ctz(in))];
      }
      if (term.estimate == 0) return false;
      for (std::uint32_t read = term.negate ? ALL_LETTERS & ~cell : cell; read != 0;
           read &= read - 1) {
        sets_.push_back(l.bits.data() +
                        (p * 26 + static_cast<unsigned>(__builtin_ctz(read))) * l.machine_words);
        ++term.count;
      }
      terms_.push_back(term);
    }
    std::sort(terms_.begin(), terms_.end(),
              [](const Term& a, const Term& b) { return a.estimate < b.estimate; });
    std::size_t rest = 0;
    for (std::size_t t = terms_.size(); t-- > 0;) terms_[t].rest = rest += terms_[t].count;
    return true;
  }

  // Machine words [i0, i0 + n) of the words before `cut` that fit, into block_ (n at most BLOCK):
  // term by term over the whole block, each term's bitsets read in order, in loops the compiler
  // gives its vector instructions. Once the words left are few against the ORs the terms left
  // would take, they are checked by their keys instead. False when none fits.
  __attribute__((always_inline)) bool fit_block(const Length& l, std::size_t length, std::size_t i0,
                                                std::size_t n, std::size_t cut) const {
    std::uint64_t* __restrict const out = block_.data();
    std::uint64_t* __restrict const any = ors_.data();
    const Term* const terms = terms_.data();
    const std::size_t term_count = terms_.size();
    const std::uint64_t* const* const sets = sets_.data();
    // The ORs of a term's bitsets, inverted where it says so, into `to`.
    const auto ors = [&](const Term& term, std::uint64_t* __restrict to) {
      const std::uint64_t* const* s = sets + term.first;
      const std::uint64_t* __restrict first = s[0] + i0;
      for (std::size_t j = 0; j < n; ++j) to[j] = first[j];
      for (std::uint32_t k = 1; k < term.count; ++k) {
        const std::uint64_t* __restrict next = s[k] + i0;
        for (std::size_t j = 0; j < n; ++j) to[j] |= next[j];
      }
      if (term.negate) {
        for (std::size_t j = 0; j < n; ++j) to[j] = ~to[j];
      }
    };
    std::size_t t = 0;
    if (term_count == 0) {
      for (std::size_t j = 0; j < n; ++j) out[j] = ~std::uint64_t{0};
    } else {
      ors(terms[0], out);
      t = 1;
    }
    out[n - 1] &= tail_mask(i0 + n - 1, cut);
    std::uint64_t some = 0;
    for (std::size_t j = 0; j < n; ++j) some |= out[j];
    for (; t < term_count && some != 0; ++t) {
      const Term& term = terms[t];
      if (term.count > 1) {
        std::size_t left = 0;
        for (std::size_t j = 0; j < n; ++j)
          left += static_cast<std::size_t>(__builtin_popcountll(out[j]));
        if (left * (term_count - t) * 2 <= term.rest * n) break;
      }
      some = 0;
      if (term.count == 1 && !term.negate) {
        const std::uint64_t* __restrict bits = sets[term.first] + i0;
        for (std::size_t j = 0; j < n; ++j) some |= out[j] &= bits[j];
      } else {
        ors(term, any);
        for (std::size_t j = 0; j < n; ++j) some |= out[j] &= any[j];
      }
    }
    if (some == 0) return false;
    if (t < term_count) {
      // The rest by the keys of the words left.
      some = 0;
      const std::uint8_t* const keys = l.keys.data();
      for (std::size_t j = 0; j < n; ++j) {
        std::uint64_t agree = out[j];
        for (std::uint64_t left = agree; left != 0; left &= left - 1) {
          const unsigned bit = static_cast<unsigned>(__builtin_ctzll(left));
          const std::uint8_t* key = keys + ((i0 + j) * 64 + bit) * length;
          for (std::size_t u = t; u < term_count; ++u) {
            if (!(terms[u].cell >> key[terms[u].position] & 1)) {
              agree &= ~(std::uint64_t{1} << bit);
              break;
            }
          }
        }
        out[j] = agree;
        some |= agree;
      }
    }
    return some != 0;
  }

  static std::uint64_t tail_mask(std::size_t i, std::size_t cut) {
    const std::size_t left = cut - i * 64;
    return left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
  }

  LEXFIND_BENCH_POPCOUNT_CLONES
  std::uint32_t count_letters(const Length& l, const std::vector<std::uint32_t>& cells,
                              std::size_t cut, std::uint32_t* counts) const {
    const std::size_t length = cells.size();
    // The positions whose letters are counted (more than one letter), and the popcounts a dense
    // machine word takes: all letters of each but the last.
    open_.clear();
    std::size_t popcounts = 0;
    for (std::size_t p = 0; p < length; ++p) {
      const int letters = __builtin_popcount(cells[p] & ALL_LETTERS);
      if (letters > 1) {
        open_.push_back(p);
        popcounts += static_cast<std::size_t>(letters - 1);
      }
    }
    const std::size_t* const open = open_.data();
    const std::size_t open_count = open_.size();
    const std::size_t machine_words = (cut + 63) / 64;
    const std::uint8_t* const keys = l.keys.data();
    dense_.clear();
    std::uint32_t total = 0, dense_total = 0;
    const std::uint64_t* const block = block_.data();
    for (std::size_t i0 = 0; i0 < machine_words; i0 += BLOCK) {
      const std::size_t n = std::min(BLOCK, machine_words - i0);
      if (!fit_block(l, length, i0, n, cut)) continue;
      for (std::size_t j = 0; j < n; ++j) {
        std::uint64_t fit = block[j];
        if (fit == 0) continue;
        const std::size_t i = i0 + j;
        const std::uint32_t found = static_cast<std::uint32_t>(__builtin_popcountll(fit));
        total += found;
        if (found * open_count <= popcounts) {
          // Few words: their keys counted.
          for (; fit != 0; fit &= fit - 1) {
            const std::size_t w = i * 64 + static_cast<std::size_t>(__builtin_ctzll(fit));
            const std::uint8_t* key = keys + w * length;
            for (std::size_t o = 0; o < open_count; ++o) ++counts[open[o] * 26 + key[open[o]]];
          }
        } else {
          dense_.push_back(Dense{static_cast<std::uint32_t>(i), fit});
          dense_total += found;
        }
      }
    }
    if (!dense_.empty()) {
      const Dense* const dense = dense_.data();
      const std::size_t dense_count = dense_.size();
      for (std::size_t o = 0; o < open_count; ++o) {
        const std::size_t p = open[o];
        const std::uint32_t cell = cells[p] & ALL_LETTERS;
        const unsigned last = 31u - static_cast<unsigned>(__builtin_clz(cell));
        std::uint32_t counted = 0;
        for (unsigned x = 0; x < last; ++x) {
          if (!(cell >> x & 1)) continue;
          const std::uint64_t* const bits = l.bits.data() + (p * 26 + x) * l.machine_words;
          std::uint32_t c = 0;
          for (std::size_t d = 0; d < dense_count; ++d) {
            c +=
                static_cast<std::uint32_t>(__builtin_popcountll(dense[d].bits & bits[dense[d].at]));
          }
          counts[p * 26 + x] += c;
          counted += c;
        }
        counts[p * 26 + last] += dense_total - counted;
      }
    }
    // A position of one letter: every word has it.
    for (std::size_t p = 0; p < length; ++p) {
      const std::uint32_t cell = cells[p] & ALL_LETTERS;
      if (__builtin_popcount(cell) == 1)
        counts[p * 26 + static_cast<unsigned>(__builtin_ctz(cell))] = total;
    }
    return total;
  }

  LEXFIND_BENCH_POPCOUNT_CLONES
  void collect(const std::vector<std::uint32_t>& cells, const std::int32_t* min_score,
               std::size_t k, bool with_scores, Found& found) const {
    found.clear();
    const std::size_t length = cells.size();
    if (k == 0 || length >= lengths_.size() || lengths_[length].count == 0) return;
    const Length& l = lengths_[length];
    const std::size_t cut = cut_at(l, min_score);
    if (!prepare(l, cells, cut)) return;
    const std::size_t machine_words = (cut + 63) / 64;
    const char* const* const words = l.words.data();
    const std::uint32_t* const lines = l.lines.data();
    const std::uint64_t* const block = block_.data();
    std::size_t left = k;
    // With a limit, blocks from 8 machine words up, doubling: the first k are most often near the
    // start.
    std::size_t n = k == SIZE_MAX ? BLOCK : 8;
    for (std::size_t i0 = 0; i0 < machine_words && left != 0; i0 += n, n = std::min(BLOCK, n * 2)) {
      const std::size_t taken = std::min(n, machine_words - i0);
      if (!fit_block(l, length, i0, taken, cut)) continue;
      for (std::size_t j = 0; j < taken && left != 0; ++j) {
        for (std::uint64_t fit = block[j]; fit != 0 && left != 0; fit &= fit - 1, --left) {
          const std::size_t w = (i0 + j) * 64 + static_cast<std::size_t>(__builtin_ctzll(fit));
          found.words.push_back(words[w]);
          found.lines.push_back(lines[w]);
          if (with_scores) found.scores.push_back(l.scores[w]);
        }
      }
    }
  }

  std::vector<Length> lengths_;
  std::string text_;  // every word, NUL-terminated
  // A query's working space, kept: one query at a time.
  mutable std::vector<Term> terms_;
  mutable std::vector<const std::uint64_t*> sets_;
  mutable std::vector<Dense> dense_;
  mutable std::vector<std::size_t> open_;
  mutable std::vector<std::uint64_t> block_, ors_;  // BLOCK machine words each
};

}  // namespace lexfind_bench
