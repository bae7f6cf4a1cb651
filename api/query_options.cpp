// api/query_options.cpp: the option strings of lexfind_query and its error texts (see the header).
#include "api/query_options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace lexfind {

namespace {

// Turns the host's option strings into OpenOptions or FindOptions, and the library's status codes
// into messages for lxq_error. A string is cut at ";" into items, each split into a word and an
// optional value, and the two readers apply the items in order, so a later item overrides an
// earlier one that sets the same field. The first unknown or malformed item throws Refused, so a
// caller never receives half-read options. Nothing is kept between calls.
bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

// Only spaces and tabs go; a line feed stays part of the word or value. Text that is all blanks
// gives an empty string.
std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// One item of an option string: its word, and its value when it has one ("limit=10").
struct Item {
  std::string word;
  // Kept apart from `value` so that "scored=" is told from "scored": the first has a value, though
  // an empty one, and is refused.
  bool has_value = false;
  std::string value;

  [[noreturn]] void refuse(const std::string& why) const {
    throw Refused{"option \"" + word + "\": " + why};
  }
  void take_no_value() const {
    if (has_value) refuse("takes no value");
  }
  // Refuses "limit" and "limit=" alike. The reference points into this item and lasts no longer
  // than it does.
  const std::string& needed_value() const {
    if (!has_value || value.empty()) refuse("needs a value");
    return value;
  }
  [[noreturn]] void unknown() const { throw Refused{"unknown option \"" + word + "\""}; }
};

// The items of `options` in order, empty ones left out.
std::vector<Item> items_of(const char* options) {
  std::vector<Item> items;
  if (options == nullptr) return items;
  const std::string text(options);
  std::size_t begin = 0;
  // `<=` lets the last pass start at the very end, where substr still allows an empty piece. For
  // "a;b" the pieces start at 0 and 2, then begin becomes 4, past the size of 3, and the loop
  // ends.
  while (begin <= text.size()) {
    std::size_t end = text.find(';', begin);
    if (end == std::string::npos) end = text.size();
    const std::string item = trimmed(text.substr(begin, end - begin));
    begin = end + 1;
    if (item.empty()) continue;
    Item read;
    // Only the first "=" splits, so "separator==" has the value "=". Without one, substr takes the
    // whole item as the word.
    const std::size_t equals = item.find('=');
    read.word = trimmed(item.substr(0, equals));
    if (equals != std::string::npos) {
      read.has_value = true;
      read.value = trimmed(item.substr(equals + 1));
    }
    items.push_back(read);
  }
  return items;
}

// `text` as a decimal whole number, "-" or "+" before it where `signed_number`; false when it is
// not one. A number too large for 64 bits is held as the largest.
bool read_whole(const std::string& text, bool signed_number, bool& negative,
                std::uint64_t& magnitude) {
  std::size_t at = 0;
  negative = false;
  if (signed_number && !text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    at = 1;
  }
  // Refuses empty text and a lone sign, which hold no digit.
  if (at == text.size()) return false;
  magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    const unsigned digit = static_cast<unsigned>(text[at] - '0');
    // Tests before multiplying, so nothing wraps. At 1844674407370955161 a next digit of 5 still
    // gives exactly UINT64_MAX, while a 6 holds the number there, and further digits leave it
    // there.
    magnitude = magnitude > (UINT64_MAX - digit) / 10 ? UINT64_MAX : magnitude * 10 + digit;
  }
  return true;
}

std::int32_t score_value(const Item& item) {
  const std::string& text = item.needed_value();
  bool negative = false;
  std::uint64_t magnitude = 0;
  // The negative side reaches one further: "-2147483648" passes, "2147483648" is refused.
  constexpr std::uint64_t TWO_TO_31 = std::uint64_t{1} << 31;
  if (!read_whole(text, true, negative, magnitude) ||
      magnitude > (negative ? TWO_TO_31 : TWO_TO_31 - 1)) {
    item.refuse("\"" + text + "\" is not a whole number from -2147483648 to 2147483647");
  }
  // Negated in 64 bits: 2^31 fits in 32 bits only once negated.
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(value);
}

std::size_t limit_value(const Item& item) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  const std::string& text = item.needed_value();
  // Signs are not accepted here, so "-1" and "+5" are both refused; 0 is a valid limit.
  if (!read_whole(text, false, negative, magnitude)) {
    item.refuse("\"" + text + "\" is not a whole number from 0 up");
  }
  // A limit no list reaches keeps every word: LEXFIND_NO_LIMIT is the largest size_t.
  return magnitude >= LEXFIND_NO_LIMIT ? LEXFIND_NO_LIMIT : static_cast<std::size_t>(magnitude);
}

int separator_value(const Item& item) {
  const std::string& text = item.needed_value();
  // A literal tab or space would have been trimmed away as a blank, so these two are asked for by
  // name.
  if (text == "tab") return '\t';
  if (text == "space") return ' ';
  // Zero marks any value that is not exactly one byte long, so the test below refuses it too. The
  // unsigned type keeps bytes from 0x80 up positive in the returned int.
  const unsigned char byte = text.size() == 1 ? static_cast<unsigned char>(text[0]) : 0;
  // ";" cannot stand in a value, nor LF and CR on one line of the host's script.
  if (byte == 0 || (byte >= 'a' && byte <= 'z') || byte == '\n' || byte == '\r') {
    item.refuse("\"" + text + "\" is not \"tab\", \"space\" or one byte other than a to z");
  }
  return byte;
}

// A byte of a pattern as a text shows it: itself when it is printable ASCII, else \xHH.
std::string shown_byte(unsigned char byte) {
  // A space, a quote and a backslash are escaped as well, since the result is put between quotes:
  // a space shows as \x20.
  if (byte > ' ' && byte < 0x7f && byte != '"' && byte != '\\') return std::string(1, byte);
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(byte));
  return text;
}

}  // namespace

OpenOptions read_open_options(const char* options) {
  OpenOptions read;
  for (const Item& item : items_of(options)) {
    if (item.word == "scored") {
      item.take_no_value();
      read.flags |= LEXFIND_OPEN_SCORED;
    } else if (item.word == "separator") {
      // Giving a separator or a default score implies a scored list, so "separator=tab" needs no
      // "scored" beside it.
      read.separator = separator_value(item);
      read.flags |= LEXFIND_OPEN_SCORED;
    } else if (item.word == "default-score") {
      read.default_score = score_value(item);
      read.flags |= LEXFIND_OPEN_SCORED | LEXFIND_OPEN_DEFAULT_SCORE;
    } else if (item.word == "fold-case") {
      item.take_no_value();
      read.flags |= LEXFIND_OPEN_FOLD_CASE;
    } else {
      item.unknown();
    }
  }
  return read;
}

FindOptions read_find_options(const char* options) {
  FindOptions read;
  for (const Item& item : items_of(options)) {
    // The two words exclude each other by order alone: in "basic;extended" the last one decides.
    if (item.word == "basic" || item.word == "extended") {
      item.take_no_value();
      read.syntax = item.word == "basic" ? LEXFIND_SYNTAX_BASIC : LEXFIND_SYNTAX_EXTENDED;
    } else if (item.word == "by-score") {
      item.take_no_value();
      read.order = LEXFIND_ORDER_SCORE;
    } else if (item.word == "min-score") {
      read.min_score = score_value(item);
      read.has_min_score = true;
    } else if (item.word == "limit") {
      read.limit = limit_value(item);
    } else if (item.word == "exclude") {
      const std::string& name = item.needed_value();
      // Only the form of the name is checked here. Whether such a set exists is looked up in
      // query_of, where a missing one excludes nothing.
      if (!is_set_name(name)) item.refuse("\"" + name + "\" is not a set name");
      read.excluded = name;
    } else {
      item.unknown();
    }
  }
  return read;
}

// Also the check behind set_name in the exports. As ";", "=" and blanks are not allowed, a name
// accepted there can be written after "exclude=" unchanged.
bool is_set_name(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char byte : name) {
    const bool allowed = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                         (byte >= '0' && byte <= '9') || byte == '_' || byte == '-' || byte == '.';
    if (!allowed) return false;
  }
  return true;
}

std::string search_failure(int status, const std::string& pattern, std::size_t offset) {
  // Offsets count from 0, the message from 1: offset 0 reads "byte 1: ".
  const std::string where = "byte " + std::to_string(offset + 1) + ": ";
  switch (status) {
    case LEXFIND_ERROR_PATTERN_BYTE: {
      // An offset at or past the pattern's end is shown as \x00 instead of being read out of
      // bounds.
      const unsigned char byte =
          offset < pattern.size() ? static_cast<unsigned char>(pattern[offset]) : 0;
      return where + "\"" + shown_byte(byte) + "\" means nothing in this syntax";
    }
    case LEXFIND_ERROR_PATTERN_SET:
      return where + "no \"]\" after \"[\"";
    case LEXFIND_ERROR_PATTERN_RANGE:
      return where + "a range that runs backwards";
    case LEXFIND_ERROR_PATTERN_EMPTY:
      return where + "a set that holds no letter";
    case LEXFIND_ERROR_PATTERN_STAR:
      return where + "\"*\" where the letters that fit take none";
    case LEXFIND_ERROR_NO_SCORES:
      return "the list has no scores";
    default:
      return lexfind_status_text(status);
  }
}

// `failed_line` is used for a missing score only. The caller turns LEXFIND_ERROR_MEMORY into
// bad_alloc beforehand, so no text is built for it here.
std::string open_failure(int status, std::size_t failed_line) {
  if (status == LEXFIND_ERROR_SCORE) return "line " + std::to_string(failed_line) + ": no score";
  return lexfind_status_text(status);
}

}  // namespace lexfind
