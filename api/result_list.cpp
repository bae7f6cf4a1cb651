#include "api/result_list.h"

#include <cstring>
#include <utility>

#include "index/prefetch.h"
#include "search/pattern_search.h"

namespace lexfind {

namespace {

// How many words ahead the pass over word positions asks for each read.
constexpr std::size_t TEXT_LAG = 32;

}  // namespace

ResultList::ResultList(std::shared_ptr<const WordText> words, Listing listed, Storage storage,
                       bool for_handles)
    : words_(std::move(words)),
      at_(std::move(storage.at)),
      listed_(std::move(listed)),
      lines_(std::move(storage.lines)),
      text_(std::move(storage.text)),
      offsets_(std::move(storage.offsets)) {
  at_.clear();
  lines_.clear();
  // The handles' arrays are made when first asked for: a binding that reads lines has no use for
  // the pointers, and a host that reads the pointers none for the lines.
  if (size() == 0 || for_handles) return;
  if (listed_.rows && listed_.item(size() - 1) < words_->laid_out_rows) {
    // Rows come out ascending, as the rows are laid out: the last is the furthest.
    row_text_ = words_->row_bytes.get();
    row_starts_ = words_->row_starts.data() + (listed_.run ? listed_.first_row : 0);
    return;
  }
  if (!listed_.rows) {
    starts_in_place();
    return;
  }
  fill_at();
}

void ResultList::starts_in_place() {
  // Each start asked for a lag ahead of its read, so that the reads overlap instead of waiting
  // one after the other, and each word's first bytes for the host.
  const std::size_t count = size();
  std::uint32_t* const items = listed_.items.data();
  const char* const bytes = words_->bytes.get();
  const std::uint32_t* const starts = words_->starts.data();
  for (std::size_t i = 0; i < count + TEXT_LAG; ++i) {
    if (i < count) prefetch(starts + items[i]);
    if (i >= TEXT_LAG) {
      const std::size_t k = i - TEXT_LAG;
      items[k] = starts[items[k]];
      prefetch(bytes + items[k]);
    }
  }
  word_bytes_ = bytes;
}

void ResultList::fill_at() const {
  const std::size_t count = size();
  at_.resize(count);
  const std::uint32_t* const items = listed_.items.data();
  const char** const at = at_.data();
  if (listed_.rows) {
    // The words of rows stand in row order, and rows come out ascending within a length: the pass
    // walks the starts forward, as the processor expects without being asked.
    const WordText& words = *words_;
    for (std::size_t k = 0; k < count; ++k) at[k] = words.row_c_str(listed_.item(k));
    return;
  }
  // Word positions: each start asked for a lag ahead of its read, so that the reads overlap
  // instead of waiting one after the other, and each word's first bytes for the host.
  const char* const bytes = words_->bytes.get();
  const std::uint32_t* const starts = words_->starts.data();
  for (std::size_t i = 0; i < count + TEXT_LAG; ++i) {
    if (i < count) prefetch(starts + items[i]);
    if (i >= TEXT_LAG) {
      const std::size_t k = i - TEXT_LAG;
      at[k] = bytes + starts[items[k]];
      prefetch(at[k]);
    }
  }
}

const char* ResultList::listed_c_str(std::size_t position) const {
  const std::uint32_t at = listed_.item(position);
  return listed_.rows ? words_->row_c_str(at) : words_->bytes.get() + words_->starts[at];
}

const char* const* ResultList::words() const {
  if (at_.size() != size()) fill_at();
  return at_.data();
}

const WordId* ResultList::lines() const {
  if (lines_.size() != size()) {
    lines_.resize(size());
    for (std::size_t k = 0; k < size(); ++k) lines_[k] = word_id(k);
  }
  return lines_.data();
}

std::size_t ResultList::length(std::size_t position) const {
  const std::uint32_t at = listed_.item(position);
  return listed_.rows ? words_->row_length(at) : words_->length(at);
}

WordId ResultList::word_id(std::size_t position) const {
  const std::uint32_t at = listed_.item(position);
  return listed_.rows ? words_->row_words[at] : at;
}

ResultList::Packed ResultList::pack() {
  if (!packed_) {
    // Word positions lie all over the words: their pointers are made first, each read asked for
    // ahead. Rows are read forward either way.
    if (!listed_.rows) words();
    const std::size_t count = size();
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += length(i) + std::size_t{1};
    std::vector<char> text = std::move(text_);
    std::vector<std::size_t> offsets = std::move(offsets_);
    text.resize(total);
    offsets.resize(count + 1);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
      offsets[i] = at;
      const std::size_t bytes = length(i) + std::size_t{1};
      std::memcpy(text.data() + at, c_str(i), bytes);
      at += bytes;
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
  word_bytes_ = fresh.word_bytes_;
  spare_.ids = std::move(listed_.items);
  spare_.at = std::move(at_);
  spare_.text = std::move(text_);
  spare_.offsets = std::move(offsets_);
  spare_.lines = std::move(lines_);
  at_ = std::move(fresh.at_);
  row_text_ = fresh.row_text_;
  row_starts_ = fresh.row_starts_;
  listed_ = std::move(fresh.listed_);
  lines_ = std::move(fresh.lines_);
  text_ = std::move(fresh.text_);
  offsets_ = std::move(fresh.offsets_);
  packed_ = fresh.packed_;
}

ResultList find_words(const WordIndex& index, const std::string& pattern, ResultList::Storage storage,
                      bool for_handles) {
  Listing listed = list_pattern(index, pattern, std::move(storage.ids));
  // A list without words needs no share of them.
  std::shared_ptr<const WordText> words = listed.size() == 0 ? nullptr : index.words;
  return ResultList(std::move(words), std::move(listed), std::move(storage), for_handles);
}

}  // namespace lexfind
