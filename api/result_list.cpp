#include "api/result_list.h"

#include <utility>

#include "api/listed_words.h"

namespace lexfind {

void ResultList::refill(const WordIndex& index, const std::string& pattern) {
  Listing listed = list_pattern(index, pattern, std::move(spare_));
  std::shared_ptr<const WordText> words = words_of(index, listed);
  const char* text = nullptr;
  const std::uint32_t* starts = nullptr;
  const std::uint32_t* picks = nullptr;
  // Rows come out ascending, as the rows are laid out: the last is the furthest.
  if (listed.size() != 0 && listed.lists_rows() &&
      listed.item(listed.size() - 1) < words->laid_out_rows) {
    text = words->row_bytes.get();
    if (listed.kind == ListingKind::ROW_RUN) {
      starts = words->row_starts.data() + listed.first_row;
    } else {
      starts = words->row_starts.data();
      picks = listed.items.data();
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
    starts = items;
  }
  // The new list is complete; nothing below fails. Moving the items keeps their array where it
  // is, so `starts` and `picks` still point into it.
  spare_ = std::move(items_);
  spare_.clear();
  size_ = listed.size();
  items_ = std::move(listed.items);
  words_ = std::move(words);
  text_ = text;
  starts_ = starts;
  picks_ = picks;
}

}  // namespace lexfind
