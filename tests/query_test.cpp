// Queries: scored lists read line by line, the richer syntax's faults, and every search with
// options (the richer syntax, minimum scores, the order by score, limits, lines left out, the
// letters that fit) against the brute-force model of tests/query_model.h, on lists that fold case
// and lists that keep it, short ones read row by row and long ones with bitsets.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "index/key_rows.h"
#include "index/word_index.h"
#include "search/query.h"
#include "tests/query_model.h"

using lexfind::LoadOptions;
using lexfind::Query;
using lexfind::WordIndex;
using lexfind_test::ModelQuery;
using lexfind_test::QueryModel;

namespace {

using Words = std::vector<std::string>;
using Scores = std::vector<std::int32_t>;

// Writes the bytes the loader reads: "cat" with score 5 becomes "cat;5" and a newline. With empty
// scores there is no separator; otherwise there must be one score a word.
std::string joined(const Words& words, const Scores& scores) {
  std::string bytes;
  for (std::size_t k = 0; k < words.size(); ++k) {
    bytes += words[k];
    if (!scores.empty()) bytes += ";" + std::to_string(scores[k]);
    bytes += '\n';
  }
  return bytes;
}

// A failed load is recorded as a test failure but does not stop the caller, which still gets the
// index back.
WordIndex load(const std::string& bytes, const LoadOptions& options) {
  WordIndex index;
  std::size_t failed_line = 0;
  EXPECT_EQ(lexfind::load_word_bytes(index, bytes.data(), bytes.size(), options, failed_line),
            lexfind::ReadStatus::OK);
  return index;
}

LoadOptions scored_options(bool fold_case) {
  LoadOptions options;
  options.scored = true;
  options.fold_case = fold_case;
  return options;
}

// The lines a query lists, read from the listing as a result list reads them.
std::vector<std::uint32_t> lines_of(const WordIndex& index, const lexfind::Listing& listing) {
  std::vector<std::uint32_t> lines;
  for (std::size_t k = 0; k < listing.size(); ++k) {
    const std::uint32_t item = listing.item(k);
    // Where the listing holds rows, the item is a row number and row_words turns it into a line
    // number; otherwise it is the line number already. The model speaks in line numbers, so
    // comparisons go through here.
    lines.push_back(listing.lists_rows() ? index.words->row_words[item] : item);
  }
  return lines;
}

// Each case loads over an index that already holds one word, which lets a refused load be told
// from one that emptied or half filled the index.
TEST(ScoredList, LinesAndScores) {
  struct Case {
    const char* bytes;
    char separator;
    bool has_default;
    Words words;
    Scores scores;
    // Counted from 1, with 0 for a load that succeeds: "cat;1" followed by "dog" fails at 2.
    std::size_t failed_line;
  };
  // The last separator splits the line, so "rock;n;roll;9" is the word "rock;n;roll" with score 9.
  // A plus sign and a carriage return before the newline are accepted. 2147483647 is the largest
  // score that fits; 2147483648 does not count as a score, and its line takes the default whole.
  const Case cases[] = {
      {"cat;50\ndog;-3\n", ';', false, {"cat", "dog"}, {50, -3}, 0},
      {"cat;+7\r\nemu;0\n", ';', false, {"cat", "emu"}, {7, 0}, 0},
      {"rock;n;roll;9\n", ';', false, {"rock;n;roll"}, {9}, 0},
      {"a;2147483647\nb;-2147483648\n", ';', false, {"a", "b"}, {2147483647, -2147483648}, 0},
      // Lines without a score are words whole, with the default where there is one.
      {"cat;\ncat;x\nrock;n;roll\nno score\n;\ncat;2147483648\ncat;-\n",
       ';',
       true,
       {"cat;", "cat;x", "rock;n;roll", "no score", ";", "cat;2147483648", "cat;-"},
       {5, 5, 5, 5, 5, 5, 5},
       0},
      {"cat;1\ndog\n", ';', false, {}, {}, 2},
      {"cat;1\ndog;1;\n", ';', false, {}, {}, 2},
      {"\n", ';', false, {}, {}, 1},
      {"big cat 10\nnew york -5\n", ' ', false, {"big cat", "new york"}, {10, -5}, 0},
      {"cat\t3\n", '\t', false, {"cat"}, {3}, 0},
      {"", ';', false, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    LoadOptions options = scored_options(false);
    options.score_rule.separator = static_cast<unsigned char>(c.separator);
    options.score_rule.has_default = c.has_default;
    // Set in all the cases, so the refused ones also show that a default has no effect while
    // has_default is false.
    options.score_rule.default_score = 5;
    WordIndex index;
    lexfind::load_word_bytes(index, "old\n", 4);
    const std::string bytes = c.bytes;
    // Starts at a value no case expects, so a load that succeeds has to write the 0 itself.
    std::size_t failed_line = 99;
    const lexfind::ReadStatus status =
        lexfind::load_word_bytes(index, bytes.data(), bytes.size(), options, failed_line);
    EXPECT_EQ(failed_line, c.failed_line);
    if (c.failed_line != 0) {
      EXPECT_EQ(status, lexfind::ReadStatus::NO_SCORE);
      ASSERT_EQ(index.words->size(), 1u);  // the list before stays
      EXPECT_FALSE(index.scores);
      continue;
    }
    ASSERT_EQ(status, lexfind::ReadStatus::OK);
    Words words;
    for (lexfind::WordId w = 0; w < index.words->size(); ++w)
      words.emplace_back(index.words->view(w));
    EXPECT_EQ(words, c.words);
    ASSERT_TRUE(index.scores);
    Scores scores;
    // Scores are read back in line order, which ties each one to its word as well as checking its
    // value.
    for (std::size_t k = 0; k < index.scores->size(); ++k) scores.push_back((*index.scores)[k]);
    EXPECT_EQ(scores, c.scores);
  }
}

// Holds the library's parser and the model's to one table. The model gives its fault as a number,
// so the check also depends on the order of the PatternFault values: NONE 0, BYTE 1, SET 2, RANGE
// 3, EMPTY 4.
TEST(ExtendedSyntax, Faults) {
  struct Case {
    const char* pattern;
    lexfind::PatternFault fault;
    // Counted from 0. An unclosed or empty set is placed at its opening bracket, a backward range
    // at its first letter and a bad byte at itself, so "[a-#]" gives 3 and "[e-a]" gives 1.
    std::size_t offset;
  };
  using F = lexfind::PatternFault;
  const Case cases[] = {
      {"c[aeiou]t", F::NONE, 0},
      {"[a-cx]*", F::NONE, 0},
      {"[^a-y]", F::NONE, 0},
      {"[!abc]@#?.%", F::NONE, 0},
      {"CaT", F::NONE, 0},
      {"", F::NONE, 0},
      {"ca-t", F::BYTE, 2},
      {"c t", F::BYTE, 1},
      {"[a1]", F::BYTE, 2},
      {"ab]", F::BYTE, 2},
      {"[a-]", F::BYTE, 2},
      {"[a-#]", F::BYTE, 3},
      {"x[abc", F::SET, 1},
      {"[", F::SET, 0},
      {"[e-a]", F::RANGE, 1},
      {"ab[]", F::EMPTY, 2},
      {"[^a-z]", F::EMPTY, 0},
      {"[!a-mn-z]", F::EMPTY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    lexfind::SetPattern parsed;
    const lexfind::PatternError error = lexfind::parse_extended(c.pattern, parsed);
    EXPECT_EQ(error.fault, c.fault);
    EXPECT_EQ(error.offset, c.offset);
    const lexfind_test::ModelFault model = lexfind_test::model_fault(c.pattern);
    EXPECT_EQ(model.fault, static_cast<int>(c.fault));
    EXPECT_EQ(model.offset, c.offset);
  }
  // The table's patterns are C strings and would end at the NUL, so this one is built with its
  // length, outside the table.
  lexfind::SetPattern parsed;
  // A NUL byte inside a pattern given with its length means nothing there either.
  EXPECT_EQ(lexfind::parse_extended(std::string("a\0b", 3), parsed).fault, F::BYTE);
}

// A small list that shows the rules: words that begin with other bytes, capitals, a word with
// no letters, repeats.
const Words FIXTURE = {"cat", "Cats", "3d",  "ca-t", "",    "-",   "cut",  "cot", "act",
                       "CAT", "coat", "cat", "scat", "Dog", "dog", "d'og", "tic", "tac"};

// Takes line numbers, not listing items; pass a listing through lines_of first.
Words words_of(const WordIndex& index, const std::vector<std::uint32_t>& lines) {
  Words words;
  for (const std::uint32_t line : lines) words.emplace_back(index.words->view(line));
  return words;
}

// Expected words stand in listing order: shorter keys first, then by key, then by line. With case
// folded, "cat", "ca-t", "CAT" and the second "cat" share the key "cat" and so come in the order
// of their lines.
TEST(ExtendedSyntax, FixtureTable) {
  struct Case {
    const char* pattern;
    bool fold_case;
    Words expected;
  };
  // A list that keeps case drops capitals from the key, so "Cats" is found by "ats" and not by
  // "cats". "3d" is listed for "d" because the richer syntax does not look at a word's first byte.
  const Case cases[] = {
      {"cat", false, {"cat", "ca-t", "cat"}},
      {"cat", true, {"cat", "ca-t", "CAT", "cat"}},
      {"ats", false, {"Cats"}},
      {"d", false, {"3d"}},
      {"c@t", false, {"cat", "ca-t", "cat", "cot", "cut"}},
      {"c[^a]t", false, {"cot", "cut"}},
      {"c*t", false, {"cat", "ca-t", "cat", "cot", "cut", "coat"}},
      {"*at", false, {"cat", "ca-t", "cat", "coat", "scat"}},
      {"*a*", false, {"act", "ats", "cat", "ca-t", "cat", "tac", "coat", "scat"}},
      {"#", false, {"3d"}},
      {"%%%",
       true,
       {"act", "cat", "ca-t", "CAT", "cat", "cot", "cut", "Dog", "dog", "d'og", "tac", "tic"}},
      {"t[a-c]c", false, {"tac"}},
      {"[d]og", false, {"dog", "d'og"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + (c.fold_case ? " folding case" : ""));
    LoadOptions options;
    options.fold_case = c.fold_case;
    const WordIndex index = load(joined(FIXTURE, {}), options);
    Query query;
    query.extended = true;
    const lexfind::QueryListing listed = lexfind::run_query(index, c.pattern, query);
    ASSERT_FALSE(listed.error);
    Words got = words_of(index, lines_of(index, listed.listing));
    // "ats" stands for Cats by its letters: the table names the words.
    for (std::string& word : got) {
      // The row for "*a*" writes the key, while the row for "ats" expects the word itself, hence
      // the test on the pattern.
      if (word == "Cats" && std::string(c.pattern) == "*a*") word = "ats";
    }
    EXPECT_EQ(got, c.expected);
  }
}

// Words for the random checks: Debian's list, every 40th line, beside the fixture; or random
// words of a few letters, enough of each length for the position index's bitsets.
Words sample_words(bool random, std::mt19937& rng) {
  // The fixture comes first, so its odd lines are present in both kinds of list.
  Words words = FIXTURE;
  if (random) {
    std::uniform_int_distribution<int> length(2, 7);
    std::uniform_int_distribution<int> letter(0, 5);
    for (int k = 0; k < 4000; ++k) {
      std::string word;
      const int n = length(rng);
      // Even positions draw from a to f and odd ones from a, c, e, g, i and k, so the letters stay
      // in the alphabet and few enough that keys often repeat.
      for (int j = 0; j < n; ++j) word += static_cast<char>('a' + letter(rng) * (j % 2 + 1));
      // On a list that keeps case this letter falls out of the key, making it one shorter than the
      // word.
      if (k % 7 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
      // Comes after the capital, which would otherwise be worked out from the dash. The first
      // syntax must leave these words out, the richer one must not.
      if (k % 11 == 0) word.insert(0, "-");
      words.push_back(word);
    }
    return words;
  }
  // If the file cannot be opened, the loop ends at once and the fixture alone is tested.
  std::ifstream file("/usr/share/dict/american-english");
  std::string line;
  for (int k = 0; std::getline(file, line); ++k) {
    if (k % 40 == 0) words.push_back(line);
  }
  return words;
}

// Scores by a rule of our own: the word's letters and length, from -20 to 80, with ties.
Scores scores_of(const Words& words) {
  Scores scores;
  for (const std::string& word : words) {
    std::uint32_t sum = static_cast<std::uint32_t>(word.size()) * 7;
    // Unsigned arithmetic wraps without undefined behaviour, and the cast gives bytes above 127
    // the same value whether or not char is signed.
    for (const char c : word) sum = sum * 31 + static_cast<unsigned char>(c);
    scores.push_back(static_cast<std::int32_t>(sum % 101) - 20);
  }
  return scores;
}

// A pattern drawn from a word's letters: some kept, some any letter, some sets, some stars.
std::string random_pattern(const std::string& key, bool extended, std::mt19937& rng) {
  std::uniform_int_distribution<int> choice(0, 9);
  std::string pattern;
  if (!extended) {
    for (const char c : key) pattern += choice(rng) < 5 ? c : '%';
    // Half a key, often followed by a star, makes prefix searches: "coat" may become "co*".
    // Without the star it asks for a shorter word.
    if (choice(rng) < 3 && !pattern.empty()) pattern.resize(pattern.size() / 2);
    if (choice(rng) < 3) pattern += '*';
    return pattern;
  }
  for (const char c : key) {
    switch (choice(rng)) {
      case 0:
      case 1:
      case 2:
        pattern += c;
        break;
      case 3:
        pattern += '%';
        break;
      case 4:
        // The letter and the one three after it, wrapping at z: "y" gives "[yb]".
        pattern += std::string("[") + c + static_cast<char>('a' + (c - 'a' + 3) % 26) + "]";
        break;
      case 5: {
        // A range of four letters that leaves this one out.
        const char low = static_cast<char>('a' + (c - 'a' + 1) % 23);
        pattern += std::string("[^") + low + "-" + static_cast<char>(low + 3) + "]";
        break;
      }
      case 6:
        pattern += "aeiou"[c % 5] == c ? '@' : '#';
        break;
      case 7:
        pattern += '*';
        break;
      case 8:
        // The richer syntax reads a capital as its small letter even on a list that keeps case, so
        // this should match like the plain letter.
        pattern += static_cast<char>(c - 'a' + 'A');
        break;
      default:
        break;  // the letter dropped
    }
  }
  return pattern;
}

// Score options are drawn for scored lists alone, since the model reads a score by line number
// when they are set.
ModelQuery random_options(std::mt19937& rng, std::size_t lines, bool scored) {
  std::uniform_int_distribution<int> choice(0, 9);
  ModelQuery query;
  if (scored && choice(rng) < 4) {
    query.has_min_score = true;
    // From -10 to 80 in tens, within the range of scores_of, so the bound may pass nearly all
    // lines or very few.
    query.min_score = choice(rng) * 10 - 10;
  }
  query.by_score = scored && choice(rng) < 4;
  // From 0 to 9, where 0 asks for an empty listing even if lines match.
  if (choice(rng) < 4) query.limit = static_cast<std::size_t>(choice(rng));
  if (choice(rng) < 4) {
    // The range is closed, so it can also draw the number just past the last line, which should
    // exclude nothing.
    std::uniform_int_distribution<std::uint32_t> line(0, static_cast<std::uint32_t>(lines));
    for (int k = choice(rng) * 20; k > 0; --k) query.excluded.insert(line(rng));
  }
  return query;
}

// The query keeps a pointer to the caller's set, which must outlive it and stay unchanged while it
// runs. The set is reused between rounds, so it is cleared before filling.
Query query_of(const ModelQuery& model, lexfind::LineSet& excluded) {
  Query query;
  query.extended = model.extended;
  query.by_score = model.by_score;
  query.has_min_score = model.has_min_score;
  query.min_score = model.min_score;
  query.limit = model.limit;
  excluded.clear();
  for (const std::uint32_t line : model.excluded) excluded.add(line);
  query.excluded = &excluded;
  return query;
}

// One generator feeds the words, options and patterns in turn, so a seed repeats the whole run as
// long as the word file is the same. Adding or removing a draw changes all that follow it.
void check_against_model(bool random_words, bool fold_case, bool scored, unsigned seed) {
  std::mt19937 rng(seed);
  const Words words = sample_words(random_words, rng);
  const Scores scores = scores_of(words);
  const QueryModel model(words, scored ? scores : Scores{}, fold_case);
  LoadOptions options;
  options.fold_case = fold_case;
  options.scored = scored;
  // Built from the same words and scores as the model, so that both number the lines alike.
  const WordIndex index = load(joined(words, scored ? scores : Scores{}), options);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  lexfind::LineSet excluded;
  for (int round = 0; round < 400; ++round) {
    ModelQuery wanted = random_options(rng, words.size(), scored);
    // Every third round, from round 0, uses the first syntax.
    wanted.extended = round % 3 != 0;
    // Starting from a key in the list gives many patterns a word to find; random letters would
    // mostly match nothing.
    const std::string pattern =
        random_pattern(model.key(static_cast<std::uint32_t>(pick(rng))), wanted.extended, rng);
    // The model's reader for the first syntax gives a leading star no meaning, so there is nothing
    // to compare with.
    if (!wanted.extended && !pattern.empty() && pattern[0] == '*') continue;
    SCOPED_TRACE(pattern + (wanted.extended ? " (richer syntax)" : ""));
    const Query query = query_of(wanted, excluded);
    const std::vector<std::uint32_t> expected = model.search(pattern, wanted);
    const lexfind::QueryListing listed = lexfind::run_query(index, pattern, query);
    ASSERT_FALSE(listed.error);
    ASSERT_EQ(lines_of(index, listed.listing), expected);
    std::size_t count = 0;
    ASSERT_FALSE(lexfind::count_query(index, pattern, query, count));
    // The expected lines are already cut, so the count has to respect the limit too.
    ASSERT_EQ(count, expected.size());
    // Counting letters by position needs matches of one length, and letters_query refuses a star.
    if (pattern.find('*') != std::string::npos) continue;
    std::size_t model_total = 0;
    const std::vector<std::uint32_t> model_counts = model.letters(pattern, wanted, model_total);
    std::vector<std::uint32_t> counts;
    std::size_t total = 0;
    ASSERT_FALSE(lexfind::letters_query(index, pattern, query, counts, total));
    // Compared with the model's own total, not expected.size(): the limit does not apply here, so
    // the total can be larger.
    ASSERT_EQ(total, model_total);
    // With no matches the model returns an empty vector, and the shape of the library's counts is
    // left open.
    if (total != 0) {
      ASSERT_EQ(counts, model_counts);
    }
  }
}

TEST(QueryAgainstModel, DebianWordsKeepingCase) { check_against_model(false, false, true, 1); }
TEST(QueryAgainstModel, DebianWordsFoldingCase) { check_against_model(false, true, true, 2); }
TEST(QueryAgainstModel, ManyShortWordsWithBitsets) { check_against_model(true, false, true, 3); }
// The one run without scores, so its queries vary just the syntax, limit and excluded lines.
TEST(QueryAgainstModel, ManyShortWordsFoldingCase) { check_against_model(true, true, false, 4); }

// Both syntaxes must refuse, wherever the star stands, and report its offset, counted from 0.
TEST(Query, LettersRefuseStars) {
  const WordIndex index = load(joined(FIXTURE, {}), LoadOptions{});
  struct Case {
    const char* pattern;
    bool extended;
    std::size_t offset;
  };
  const Case cases[] = {{"c*t", true, 1}, {"*at", true, 0}, {"ca*", false, 2}, {"*a", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Query query;
    query.extended = c.extended;
    std::vector<std::uint32_t> counts;
    std::size_t total = 0;
    const lexfind::PatternError error =
        lexfind::letters_query(index, c.pattern, query, counts, total);
    EXPECT_EQ(error.fault, lexfind::PatternFault::STAR);
    EXPECT_EQ(error.offset, c.offset);
  }
}

// A pattern of the first syntax lists the same with the options that change nothing as without.
TEST(Query, FirstSyntaxUnchangedByEmptyOptions) {
  std::mt19937 rng(5);
  const Words words = sample_words(true, rng);
  const WordIndex index = load(joined(words, {}), LoadOptions{});
  lexfind::LineSet none;
  // Patterns with a leading star are welcome here, because the library is compared with itself and
  // not with the model.
  for (const char* pattern : {"a%", "%%c%", "a*", "%a*", "*", "c%c%", "*ac", "*a*", "", "%"}) {
    SCOPED_TRACE(pattern);
    Query plain;
    Query limited;
    // The list has 18 fixture words and 4000 random ones, so this limit cuts nothing.
    limited.limit = 1000000;  // not the default: through the search over rows
    const lexfind::QueryListing a = lexfind::run_query(index, pattern, plain);
    const lexfind::QueryListing b = lexfind::run_query(index, pattern, limited);
    EXPECT_EQ(lines_of(index, a.listing), lines_of(index, b.listing));
  }
}

}  // namespace
