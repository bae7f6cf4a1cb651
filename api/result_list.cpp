#include "api/result_list.h"

#include <cstring>
#include <utility>

#include "index/prefetch.h"
#include "search/pattern_search.h"

namespace lexfind {

namespace {

// How many words behind its start the pass asks for a word's text: the start, asked for on the
// way, has arrived by then. The words of a result list lie all over the buffer, and these reads
// overlap instead of waiting one after the other.
constexpr std::size_t TEXT_LAG = 32;

}  // namespace

ResultList::ResultList(std::shared_ptr<const WordText> words, std::vector<WordId> listed,
                       Storage storage)
    : words_(std::move(words)),
      ids_(std::move(listed)),
      at_(std::move(storage.at)),
      lengths_(std::move(storage.lengths)),
      text_(std::move(storage.text)),
      offsets_(std::move(storage.offsets)) {
  const std::size_t count = ids_.size();
  at_.resize(count);
  lengths_.resize(count);
  if (count != 0) {
    const char* const bytes = words_->bytes.get();
    const std::uint32_t* const starts = words_->starts.data();
    for (std::size_t i = 0; i < count + TEXT_LAG; ++i) {
      if (i < count) prefetch(starts + ids_[i]);
      if (i >= TEXT_LAG) {
        const WordId word = ids_[i - TEXT_LAG];
        const std::uint32_t start = starts[word];
        at_[i - TEXT_LAG] = bytes + start;
        lengths_[i - TEXT_LAG] = starts[word + 1] - start - 1;
        prefetch(bytes + start);
      }
    }
  }
}

ResultList::Packed ResultList::pack() {
  if (!packed_) {
    const std::size_t count = at_.size();
    std::size_t total = 0;
    for (const std::uint32_t length : lengths_) total += length + std::size_t{1};
    std::vector<char> text = std::move(text_);
    std::vector<std::size_t> offsets = std::move(offsets_);
    text.resize(total);
    offsets.resize(count + 1);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
      offsets[i] = at;
      std::memcpy(text.data() + at, at_[i], lengths_[i] + std::size_t{1});
      at += lengths_[i] + std::size_t{1};
    }
    offsets[count] = at;
    text_ = std::move(text);
    offsets_ = std::move(offsets);
    packed_ = true;
  }
  return Packed{text_.empty() ? "" : text_.data(), offsets_.data()};
}

void ResultList::replace_with(ResultList& fresh) noexcept {
  words_ = std::move(fresh.words_);
  spare_.ids = std::move(ids_);
  spare_.ids.clear();
  spare_.at = std::move(at_);
  spare_.lengths = std::move(lengths_);
  spare_.text = std::move(text_);
  spare_.offsets = std::move(offsets_);
  ids_ = std::move(fresh.ids_);
  at_ = std::move(fresh.at_);
  lengths_ = std::move(fresh.lengths_);
  text_ = std::move(fresh.text_);
  offsets_ = std::move(fresh.offsets_);
  packed_ = fresh.packed_;
}

ResultList find_words(const WordIndex& index, const std::string& pattern,
                      ResultList::Storage storage) {
  std::vector<WordId> listed = search_pattern(index, pattern, std::move(storage.ids));
  // A list without words needs no share of them.
  std::shared_ptr<const WordText> words = listed.empty() ? nullptr : index.words;
  return ResultList(std::move(words), std::move(listed), std::move(storage));
}

}  // namespace lexfind
