// lexfind.hpp: a C++17 layer over lexfind_api.h, header-only: owners for its handles, words as
// std::string or std::string_view, and failures as the standard library's own exceptions or as a
// std::error_code. It adds no search of its own: every word comes from lexfind_api, so the
// pattern syntax and the order of results are those written in lexfind_api.h.
//
//   lexfind::word_list list = lexfind::word_list::open("/usr/share/dict/words");
//   for (const std::string& word : list.find("c%t")) std::cout << word << '\n';
//   std::size_t endings = list.count("*ing");
//
//   lexfind::results found;  // one object for every search, its memory reused each time
//   for (std::string_view pattern : patterns) {
//     list.find(pattern, found);                        // replaces what `found` held
//     for (std::string_view word : found) use(word);    // views into `found`, no copies
//   }
//
// Link the program against lexfind_api: target_link_libraries(app PRIVATE lexfind::api), or
// `c++ -std=c++17 app.cpp $(pkg-config --cflags --libs lexfind-api)`.
//
// Ownership. word_list owns a lexfind_list*, results a lexfind_results*; both are move-only. A
// moved-from object, or a default-constructed one, holds no handle: it may be destroyed,
// assigned to, or swapped. A results object without a handle makes one on its first search; a
// search of a word_list without one fails as an invalid argument (below).
//
// Errors. A call that fails throws, or, in its overload that takes a std::error_code&, sets the
// code and throws nothing (and clears the code when it succeeds). The exceptions are the
// standard library's:
//   std::bad_alloc          LEXFIND_ERROR_MEMORY: memory ran out, or the list's index would take
//                           more than half of what the process can have
//   std::invalid_argument   LEXFIND_ERROR_ARGUMENT: a search of a word_list without a list
//                           (default-constructed or moved from), or a path that is NULL or
//                           holds a NUL byte
//   std::system_error       every other status: a file that is not there, may not be read, ...
// The std::error_code of a std::system_error, or the one an overload sets, is the status of
// lexfind_api.h in lexfind::status_category(): its value() is the LEXFIND_ERROR_ number,
// message() lexfind_status_text, and it compares equal to a lexfind::status and to the nearest
// std::errc (LEXFIND_ERROR_NOT_FOUND to std::errc::no_such_file_or_directory, for example):
//   std::error_code error;
//   auto list = lexfind::word_list::open(path, error);
//   if (error == std::errc::no_such_file_or_directory) ...
//
// Threads, as in lexfind_api.h: any number of threads may search one word_list at a time, each
// into a results object of its own. A results object is used by one thread at a time, reads
// included (its lines() array is made on the first call after a search).
#ifndef LEXFIND_HPP
#define LEXFIND_HPP

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "lexfind_api.h"

namespace lexfind {

// The statuses of lexfind_api.h, for comparing a std::error_code with:
// `error == lexfind::status::not_found`.
enum class status : int {
  ok = LEXFIND_OK,
  argument = LEXFIND_ERROR_ARGUMENT,
  not_found = LEXFIND_ERROR_NOT_FOUND,
  access = LEXFIND_ERROR_ACCESS,
  directory = LEXFIND_ERROR_DIRECTORY,
  read = LEXFIND_ERROR_READ,
  too_large = LEXFIND_ERROR_TOO_LARGE,
  memory = LEXFIND_ERROR_MEMORY,
};

namespace detail {

class status_category_impl final : public std::error_category {
 public:
  const char* name() const noexcept override { return "lexfind"; }
  std::string message(int value) const override { return lexfind_status_text(value); }
  // The nearest portable condition, so that a program can test for a missing file without
  // knowing lexfind's numbers.
  std::error_condition default_error_condition(int value) const noexcept override {
    switch (value) {
      case LEXFIND_ERROR_ARGUMENT:
        return std::errc::invalid_argument;
      case LEXFIND_ERROR_NOT_FOUND:
        return std::errc::no_such_file_or_directory;
      case LEXFIND_ERROR_ACCESS:
        return std::errc::permission_denied;
      case LEXFIND_ERROR_DIRECTORY:
        return std::errc::is_a_directory;
      case LEXFIND_ERROR_READ:
        return std::errc::io_error;
      case LEXFIND_ERROR_TOO_LARGE:
        return std::errc::file_too_large;
      case LEXFIND_ERROR_MEMORY:
        return std::errc::not_enough_memory;
      default:
        return std::error_condition(value, *this);
    }
  }
};

}  // namespace detail

// The category of lexfind's statuses. One object in each program or library that includes this
// header: a DLL and the program that loads it each have their own, so compare codes across
// such a boundary by value() and by the std::errc they are equivalent to.
inline const std::error_category& status_category() noexcept {
  static const detail::status_category_impl category;
  return category;
}

inline std::error_code make_error_code(status value) noexcept {
  return std::error_code(static_cast<int>(value), status_category());
}

}  // namespace lexfind

namespace std {
template <>
struct is_error_code_enum<lexfind::status> : true_type {};
}  // namespace std

namespace lexfind {

namespace detail {

inline std::error_code code_of(int value) noexcept {
  return std::error_code(value, status_category());
}

// Throws what a failed call's status stands for; `what` says which call failed.
[[noreturn]] inline void throw_status(int value, const char* what) {
  if (value == LEXFIND_ERROR_MEMORY) throw std::bad_alloc();
  if (value == LEXFIND_ERROR_ARGUMENT) {
    throw std::invalid_argument(std::string(what) + ": " + lexfind_status_text(value));
  }
  throw std::system_error(code_of(value), what);
}

inline void check(int value, const char* what) {
  if (value != LEXFIND_OK) throw_status(value, what);
}

// Sets `error` from a status; true on success.
inline bool report(int value, std::error_code& error) noexcept {
  if (value == LEXFIND_OK) {
    error.clear();
    return true;
  }
  error = code_of(value);
  return false;
}

}  // namespace detail

// Each word's line in the list it was found in (0 for the first line; every line counts, empty
// ones too), in the order of the words: a view of an array its results object owns, valid, and
// unchanged, until that object is searched into again or destroyed.
class line_numbers {
 public:
  using value_type = std::uint32_t;
  using const_iterator = const std::uint32_t*;
  using iterator = const_iterator;

  line_numbers() noexcept = default;
  line_numbers(const std::uint32_t* lines, std::size_t count) noexcept
      : lines_(lines), count_(count) {}

  const std::uint32_t* data() const noexcept { return lines_; }
  std::size_t size() const noexcept { return count_; }
  bool empty() const noexcept { return count_ == 0; }
  std::uint32_t operator[](std::size_t i) const noexcept { return lines_[i]; }
  const_iterator begin() const noexcept { return lines_; }
  const_iterator end() const noexcept { return lines_ + count_; }

 private:
  const std::uint32_t* lines_ = nullptr;
  std::size_t count_ = 0;
};

// The words one search listed, in order, kept for as many searches as a program makes: each
// search into it replaces what it held, and reuses its memory.
//
// A word is a std::string_view of the bytes lexfind_api keeps (a word may hold a NUL byte of
// its own: the view's size counts it, and data() is NUL-terminated after it). Every view, and
// every view of lines(), stays valid and unchanged until this object is searched into again,
// assigned to, or destroyed; closing, moving or destroying the word_list it was filled from
// leaves them valid (lexfind_api.h: result objects stay readable after their list is closed).
// Moving a results object moves the words along: views taken before stay valid, now owned by
// the object moved to.
class results {
 public:
  // Reads the words by position. C++17's forward iterators must hand out references, and a
  // word is a view made on each read: so the category is input, but every random-access
  // operation is there (it + n, it[n], it - other, <), and C++20 knows it as random access.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
#if __cplusplus >= 202002L
    using iterator_concept = std::random_access_iterator_tag;
#endif
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;

    const_iterator() noexcept = default;

    std::string_view operator*() const noexcept { return read(owner_, index_); }
    std::string_view operator[](difference_type n) const noexcept { return *(*this + n); }

    const_iterator& operator++() noexcept {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) noexcept {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    const_iterator& operator--() noexcept {
      --index_;
      return *this;
    }
    const_iterator operator--(int) noexcept {
      const_iterator before = *this;
      --index_;
      return before;
    }
    const_iterator& operator+=(difference_type n) noexcept {
      index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) noexcept { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) noexcept {
      return it += n;
    }
    friend const_iterator operator+(difference_type n, const_iterator it) noexcept {
      return it += n;
    }
    friend const_iterator operator-(const_iterator it, difference_type n) noexcept {
      return it -= n;
    }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) noexcept {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept {
      return a.index_ == b.index_ && a.owner_ == b.owner_;
    }
    friend bool operator!=(const const_iterator& a, const const_iterator& b) noexcept {
      return !(a == b);
    }
    friend bool operator<(const const_iterator& a, const const_iterator& b) noexcept {
      return a.index_ < b.index_;
    }
    friend bool operator>(const const_iterator& a, const const_iterator& b) noexcept {
      return b < a;
    }
    friend bool operator<=(const const_iterator& a, const const_iterator& b) noexcept {
      return !(b < a);
    }
    friend bool operator>=(const const_iterator& a, const const_iterator& b) noexcept {
      return !(a < b);
    }

   private:
    friend class results;
    const_iterator(const lexfind_results* owner, std::size_t index) noexcept
        : owner_(owner), index_(index) {}
    const lexfind_results* owner_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  // Empty, with no handle yet: nothing is allocated until the first search into it.
  results() noexcept = default;
  // Takes over a handle from lexfind_results_create (NULL: none), which it frees.
  explicit results(lexfind_results* adopted) noexcept : handle_(adopted) {}
  ~results() { lexfind_results_free(handle_); }
  results(results&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  results& operator=(results&& other) noexcept {
    if (this != &other) {
      lexfind_results_free(handle_);
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  results(const results&) = delete;
  results& operator=(const results&) = delete;
  void swap(results& other) noexcept { std::swap(handle_, other.handle_); }
  friend void swap(results& a, results& b) noexcept { a.swap(b); }

  std::size_t size() const noexcept { return lexfind_results_count(handle_); }
  bool empty() const noexcept { return size() == 0; }
  // Word `i`, for i < size() (past the end: an empty view, never a read out of bounds).
  std::string_view operator[](std::size_t i) const noexcept { return read(handle_, i); }
  // Word `i`; std::out_of_range past the end.
  std::string_view at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("lexfind::results::at: past the last word");
    return read(handle_, i);
  }
  const_iterator begin() const noexcept { return const_iterator(handle_, 0); }
  const_iterator end() const noexcept { return const_iterator(handle_, size()); }

  // The words' lines in their list (see line_numbers). The array is made on the first call
  // after a search: std::bad_alloc, or in the second overload an error, if it cannot be.
  line_numbers lines() const {
    line_numbers made;
    detail::check(read_lines(made), "lexfind::results::lines");
    return made;
  }
  line_numbers lines(std::error_code& error) const noexcept {
    line_numbers made;
    detail::report(read_lines(made), error);
    return made;
  }

  // The handle, for calling lexfind_api directly (NULL before the first search, or when moved
  // from); release() gives it up to the caller, who then frees it.
  lexfind_results* get() const noexcept { return handle_; }
  lexfind_results* release() noexcept { return std::exchange(handle_, nullptr); }

 private:
  friend class word_list;

  static std::string_view read(const lexfind_results* handle, std::size_t i) noexcept {
    std::size_t length = 0;
    const char* word = lexfind_results_word(handle, i, &length);
    return word != nullptr ? std::string_view(word, length) : std::string_view();
  }

  int read_lines(line_numbers& made) const noexcept {
    if (handle_ == nullptr) return LEXFIND_OK;  // no search yet: no words
    const std::uint32_t* array = nullptr;
    std::size_t length = 0;
    const int value = lexfind_results_lines(handle_, &array, &length);
    if (value == LEXFIND_OK) made = line_numbers(array, length);
    return value;
  }

  // The handle, made on the first search.
  int ready() noexcept {
    return handle_ != nullptr ? LEXFIND_OK : lexfind_results_create(&handle_);
  }

  lexfind_results* handle_ = nullptr;
};

// A word list, opened from a file or from bytes: what lexfind_api.h's lexfind_list is, closed
// when its owner is destroyed. It never changes once open; every search is const.
//
// A pattern is a std::string_view, passed with its length: a NUL byte inside it is a byte of
// the pattern (which ignores it, as lexfind_api.h says), not its end.
class word_list {
 public:
  // Holds no list: a search of it fails as an invalid argument, size() is 0.
  word_list() noexcept = default;
  // Takes over a handle from lexfind_list_open or lexfind_list_from_bytes, which it closes.
  explicit word_list(lexfind_list* adopted) noexcept : handle_(adopted) {}
  ~word_list() { lexfind_list_close(handle_); }
  word_list(word_list&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  word_list& operator=(word_list&& other) noexcept {
    if (this != &other) {
      lexfind_list_close(handle_);
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  word_list(const word_list&) = delete;
  word_list& operator=(const word_list&) = delete;
  void swap(word_list& other) noexcept { std::swap(handle_, other.handle_); }
  friend void swap(word_list& a, word_list& b) noexcept { a.swap(b); }

  // The word list in the file at `path` (bytes, as lexfind_list_open takes them; on Windows the
  // C runtime's narrow name, or UTF-8). A path holding a NUL byte would name another file: it is
  // refused as an invalid argument.
  static word_list open(const std::string& path) {
    word_list opened;
    const int value = opened.open_path(path.c_str(), path.size());
    if (value != LEXFIND_OK) {
      detail::throw_status(value, ("lexfind: cannot open " + path).c_str());
    }
    return opened;
  }
  static word_list open(const char* path) {
    if (path == nullptr) detail::throw_status(LEXFIND_ERROR_ARGUMENT, "lexfind: cannot open NULL");
    return open(std::string(path));
  }
  // The same, without throwing: on failure `error` is set and the word_list holds no list.
  static word_list open(const std::string& path, std::error_code& error) noexcept {
    word_list opened;
    detail::report(opened.open_path(path.c_str(), path.size()), error);
    return opened;
  }
  static word_list open(const char* path, std::error_code& error) noexcept {
    word_list opened;
    detail::report(lexfind_list_open(path, &opened.handle_), error);  // NULL: an invalid argument
    return opened;
  }

  // The word list whose bytes these are: the words a file of them gives. The bytes are copied.
  static word_list from_bytes(std::string_view bytes) {
    word_list opened;
    detail::check(lexfind_list_from_bytes(bytes.data(), bytes.size(), &opened.handle_),
                  "lexfind: cannot open the word list's bytes");
    return opened;
  }
  static word_list from_bytes(std::string_view bytes, std::error_code& error) noexcept {
    word_list opened;
    detail::report(lexfind_list_from_bytes(bytes.data(), bytes.size(), &opened.handle_), error);
    return opened;
  }

  // The number of words (lines) in the list; 0 when it holds none.
  std::size_t size() const noexcept { return lexfind_list_size(handle_); }
  explicit operator bool() const noexcept { return handle_ != nullptr; }

  // The words `pattern` lists, in order, as strings of their own. Copies, not views: a view
  // needs a results object to live in, and one made here would die with the call, so a
  // function that returned views could only return dangling ones. Search into a results object
  // (below) to read the words without copying them.
  std::vector<std::string> find(std::string_view pattern) const {
    results found;
    find(pattern, found);
    return copy_of(found);
  }
  // The same, without throwing: on failure `error` is set and the vector is empty (memory that
  // runs out while copying the words is reported as LEXFIND_ERROR_MEMORY too).
  std::vector<std::string> find(std::string_view pattern, std::error_code& error) const noexcept {
    results found;
    if (!detail::report(search(pattern, found), error)) return {};
    try {
      return copy_of(found);
    } catch (const std::bad_alloc&) {
      error = detail::code_of(LEXFIND_ERROR_MEMORY);
      return {};
    }
  }

  // Makes the words `pattern` lists, in order, the contents of `into`, replacing what it held
  // (and making its handle, the first time). On failure `into` keeps its earlier contents.
  void find(std::string_view pattern, results& into) const {
    detail::check(search(pattern, into), "lexfind::word_list::find");
  }
  void find(std::string_view pattern, results& into, std::error_code& error) const noexcept {
    detail::report(search(pattern, into), error);
  }

  // How many words find(pattern) would list, without making the list.
  std::size_t count(std::string_view pattern) const {
    std::size_t counted = 0;
    detail::check(count_into(pattern, counted), "lexfind::word_list::count");
    return counted;
  }
  // The same, without throwing: on failure `error` is set and the answer is 0.
  std::size_t count(std::string_view pattern, std::error_code& error) const noexcept {
    std::size_t counted = 0;
    detail::report(count_into(pattern, counted), error);
    return counted;
  }

  // The handle, for calling lexfind_api directly (NULL when the word_list holds none);
  // release() gives it up to the caller, who then closes it.
  lexfind_list* get() const noexcept { return handle_; }
  lexfind_list* release() noexcept { return std::exchange(handle_, nullptr); }

 private:
  int open_path(const char* path, std::size_t length) noexcept {
    if (std::char_traits<char>::length(path) != length) {
      return LEXFIND_ERROR_ARGUMENT;  // a NUL byte inside the path
    }
    return lexfind_list_open(path, &handle_);
  }

  int search(std::string_view pattern, results& into) const noexcept {
    if (handle_ == nullptr) return LEXFIND_ERROR_ARGUMENT;  // before making a results handle
    const int made = into.ready();
    if (made != LEXFIND_OK) return made;
    return lexfind_find(handle_, pattern.data(), pattern.size(), into.handle_);
  }

  int count_into(std::string_view pattern, std::size_t& counted) const noexcept {
    return lexfind_count(handle_, pattern.data(), pattern.size(), &counted);
  }

  static std::vector<std::string> copy_of(const results& found) {
    std::vector<std::string> words;
    words.reserve(found.size());
    for (std::string_view word : found) words.emplace_back(word);
    return words;
  }

  lexfind_list* handle_ = nullptr;
};

}  // namespace lexfind

#endif  // LEXFIND_HPP
