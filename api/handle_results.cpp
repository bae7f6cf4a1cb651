#include "api/handle_results.h"

#include <cstring>
#include <utility>

#include "api/listed_words.h"

namespace lexfind {

void HandleResults::refill(const WordIndex& index, const std::string& pattern) {
  refill(index, list_pattern(index, pattern, std::move(spare_)));
}

void HandleResults::refill_letters(std::vector<std::uint32_t> counts, std::size_t total) {
  replace(Listing{}, nullptr, nullptr, std::move(counts), total);
}

const std::int32_t* HandleResults::scores() const {
  Copies& copies = this->copies();
  if (!copies.scored) {
    copies.scores.resize(size());
    for (std::size_t k = 0; k < size(); ++k) copies.scores[k] = (*scores_)[word_id(k)];
    copies.scored = true;
  }
  return copies.scores.data();
}

void HandleResults::refill(const WordIndex& index, Listing listed) {
  std::shared_ptr<const WordText> words = words_of(index, listed);
  replace(std::move(listed), std::move(words), index.scores, {}, 0);
}

void HandleResults::replace(Listing listed, std::shared_ptr<const WordText> words,
                            std::shared_ptr<const Scores> scores,
                            std::vector<std::uint32_t> letters, std::size_t letter_total) {
  // The new list is complete; nothing below fails. The arrays are made when first asked for: a
  // binding that reads lines has no use for the pointers, and a host that reads the pointers none
  // for the lines.
  spare_ = std::move(listed_.items);
  spare_.clear();
  at_.clear();
  listed_ = std::move(listed);
  words_ = std::move(words);
  scores_ = std::move(scores);
  letters_ = std::move(letters);
  letter_total_ = letter_total;
  if (copies_) {
    copies_->lines.clear();
    copies_->scored = false;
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
