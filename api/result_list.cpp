#include "api/result_list.h"

#include <cstring>
#include <utility>

#include "index/prefetch.h"
#include "search/pattern_search.h"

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

// Where each word of `listed` starts, in `at`.
void point_at(const Listing& listed, const WordText& words, ResultList::Pointers& at) {
  const std::size_t count = listed.size();
  at.resize(count);
  const char** const out = at.data();
  if (listed.rows) {
    // The words of rows stand in row order, and rows come out ascending within a length: the pass
    // walks the starts forward, as the processor expects without being asked.
    for (std::size_t k = 0; k < count; ++k) out[k] = words.row_c_str(listed.item(k));
    return;
  }
  const char* const bytes = words.bytes.get();
  for_each_start(listed.items.data(), count, words,
                 [out, bytes](std::size_t k, std::uint32_t start) { out[k] = bytes + start; });
}

// Replaces each word position of `listed` by where its word starts in the words' bytes: reading a
// word then takes one step, and no second array.
void starts_in_place(Listing& listed, const WordText& words) {
  std::uint32_t* const items = listed.items.data();
  for_each_start(items, listed.items.size(), words,
                 [items](std::size_t k, std::uint32_t start) { items[k] = start; });
}

}  // namespace

void ResultList::refill(const WordIndex& index, const std::string& pattern, bool for_handles) {
  Listing listed = list_pattern(index, pattern, std::move(spare_ids_));
  // A list without words needs no share of them.
  std::shared_ptr<const WordText> words = listed.size() == 0 ? nullptr : index.words;
  const char* text = nullptr;
  const std::uint32_t* starts = nullptr;
  const std::uint32_t* picks = nullptr;
  // The handles' arrays are made when first asked for: a binding that reads lines has no use for
  // the pointers, and a host that reads the pointers none for the lines.
  if (listed.size() != 0 && !for_handles) {
    if (listed.rows && listed.item(listed.size() - 1) < words->laid_out_rows) {
      // Rows come out ascending, as the rows are laid out: the last is the furthest.
      text = words->row_bytes.get();
      starts = words->row_starts.data() + (listed.run ? listed.first_row : 0);
      if (!listed.run) picks = listed.items.data();
    } else {
      // Rows of words longer than those laid out stand for their words' positions.
      rows_to_positions(listed, words->row_words.data());
      starts_in_place(listed, *words);
      text = words->bytes.get();
      starts = listed.items.data();
    }
  }
  // The new list is complete; nothing below fails.
  spare_ids_ = std::move(listed_.items);
  spare_ids_.clear();
  at_.clear();
  size_ = listed.size();
  listed_ = std::move(listed);
  words_ = std::move(words);
  text_ = text;
  starts_ = starts;
  picks_ = picks;
  if (copies_) {
    copies_->lines.clear();
    copies_->packed = false;
    copies_->text.clear();
    copies_->offsets.clear();
  }
}

ResultList::Copies& ResultList::copies() const {
  if (!copies_) copies_ = std::make_unique<Copies>();
  return *copies_;
}

const char* ResultList::listed_c_str(std::size_t position) const {
  const std::uint32_t at = listed_.item(position);
  return listed_.rows ? words_->row_c_str(at) : words_->bytes.get() + words_->starts[at];
}

const char* const* ResultList::words() const {
  if (at_.size() != size()) point_at(listed_, *words_, at_);
  return at_.data();
}

const WordId* ResultList::lines() const {
  std::vector<WordId, UnfilledAllocator<WordId>>& lines = copies().lines;
  if (lines.size() != size()) {
    lines.resize(size());
    for (std::size_t k = 0; k < size(); ++k) lines[k] = word_id(k);
  }
  return lines.data();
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
  Copies& copies = this->copies();
  if (!copies.packed) {
    // Word positions lie all over the words: their pointers are made first, each read asked for
    // ahead. Rows are read forward either way.
    if (!listed_.rows) words();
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
