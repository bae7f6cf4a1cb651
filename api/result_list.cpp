#include "api/result_list.h"

#include <cstring>
#include <utility>

#include "index/prefetch.h"

namespace lexfind {

namespace {

// How many words ahead the passes over word positions ask for each read.
constexpr std::size_t TEXT_LAG = 32;

// Calls put(k, start) with where the word of each word position items[k] starts, in order. Each
// start is asked for a lag ahead of its read, so that the reads overlap instead of waiting one
// after the other, and each word's first bytes for the host. put may write items[k].
template <class Put>
void for_each_start(const std::uint32_t* items, std::size_t count, const WordText& words, Put put) {
  const char* const bytes = words.bytes.get();
  const std::uint32_t* const starts = words.starts.data();
  for (std::size_t i = 0; i < count + TEXT_LAG; ++i) {
    if (i < count) prefetch(starts + items[i]);
    if (i >= TEXT_LAG) {
      const std::size_t k = i - TEXT_LAG;
      const std::uint32_t start = starts[items[k]];
      prefetch(bytes + start);
      put(k, start);
    }
  }
}

// The share of the words a listing needs: none for a listing without words.
std::shared_ptr<const WordText> words_of(const WordIndex& index, const Listing& listed) {
  return listed.size() == 0 ? nullptr : index.words;
}

}  // namespace

void ResultList::refill(const WordIndex& index, const std::string& pattern) {
  Listing listed = list_pattern(index, pattern, std::move(spare_));
  std::shared_ptr<const WordText> words = words_of(index, listed);
  const char* text = nullptr;
  const std::uint32_t* starts = nullptr;
  bool picked = false;
  // Rows come out ascending, as the rows are laid out: the last is the furthest.
  if (listed.size() != 0 && listed.lists_rows() &&
      listed.item(listed.size() - 1) < words->laid_out_rows) {
    text = words->row_bytes.get();
    if (listed.kind == ListingKind::ROW_RUN) {
      starts = words->row_starts.data() + listed.first_row;
    } else {
      starts = words->row_starts.data();
      picked = true;
    }
  } else if (listed.size() != 0) {
    // Rows of words longer than those laid out stand for their words' positions; each position
    // is then replaced, in place, by where its word starts in the words' bytes: reading a word
    // takes one step, and no second array.
    rows_to_positions(listed, words->row_words.data());
    std::uint32_t* const items = listed.items.data();
    for_each_start(items, listed.items.size(), *words,
                   [items](std::size_t k, std::uint32_t start) { items[k] = start; });
    text = words->bytes.get();
  }
  // The new list is complete; nothing below fails.
  spare_ = std::move(items_);
  spare_.clear();
  size_ = listed.size();
  items_ = std::move(listed.items);
  if (listed.kind == ListingKind::WORD_POSITIONS) starts = items_.data();
  words_ = std::move(words);
  text_ = text;
  starts_ = starts;
  picks_ = picked ? items_.data() : nullptr;
}

void HandleResults::refill(const WordIndex& index, const std::string& pattern) {
  Listing listed = list_pattern(index, pattern, std::move(spare_));
  std::shared_ptr<const WordText> words = words_of(index, listed);
  // The new list is complete; nothing below fails. The arrays are made when first asked for: a
  // binding that reads lines has no use for the pointers, and a host that reads the pointers none
  // for the lines.
  spare_ = std::move(listed_.items);
  spare_.clear();
  at_.clear();
  listed_ = std::move(listed);
  words_ = std::move(words);
  if (copies_) {
    copies_->lines.clear();
    copies_->packed = false;
    copies_->text.clear();
    copies_->offsets.clear();
  }
}

HandleResults::Copies& HandleResults::copies() const {
  if (!copies_) copies_ = std::make_unique<Copies>();
  return *copies_;
}

const char* HandleResults::c_str(std::size_t position) const {
  if (at_.size() == size()) return at_[position];
  const std::uint32_t at = listed_.item(position);
  return listed_.lists_rows() ? words_->row_c_str(at) : words_->c_str(at);
}

std::size_t HandleResults::length(std::size_t position) const {
  const std::uint32_t at = listed_.item(position);
  return listed_.lists_rows() ? words_->row_length(at) : words_->length(at);
}

WordId HandleResults::word_id(std::size_t position) const {
  const std::uint32_t at = listed_.item(position);
  return listed_.lists_rows() ? words_->row_words[at] : at;
}

const char* const* HandleResults::words() const {
  const std::size_t count = size();
  if (at_.size() == count) return at_.data();
  at_.resize(count);
  const char** const out = at_.data();
  if (listed_.lists_rows()) {
    // The words of rows stand in row order, and rows come out ascending within a length: the pass
    // walks the starts forward, as the processor expects without being asked.
    for (std::size_t k = 0; k < count; ++k) out[k] = words_->row_c_str(listed_.item(k));
  } else {
    const char* const bytes = words_->bytes.get();
    for_each_start(listed_.items.data(), count, *words_,
                   [out, bytes](std::size_t k, std::uint32_t start) { out[k] = bytes + start; });
  }
  return at_.data();
}

const WordId* HandleResults::lines() const {
  std::vector<WordId, UnfilledAllocator<WordId>>& lines = copies().lines;
  if (lines.size() != size()) {
    lines.resize(size());
    for (std::size_t k = 0; k < size(); ++k) lines[k] = word_id(k);
  }
  return lines.data();
}

HandleResults::Packed HandleResults::pack() {
  Copies& copies = this->copies();
  if (!copies.packed) {
    // Word positions lie all over the words: their pointers are made first, each read asked for
    // ahead. Rows are read forward either way.
    if (!listed_.lists_rows()) words();
    const std::size_t count = size();
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += length(i) + std::size_t{1};
    std::vector<char> text = std::move(copies.text);
    std::vector<std::size_t> offsets = std::move(copies.offsets);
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
    copies.text = std::move(text);
    copies.offsets = std::move(offsets);
    copies.packed = true;
  }
  return Packed{copies.text.empty() ? "" : copies.text.data(), copies.offsets.data()};
}

}  // namespace lexfind
