// api/listed_words.h: what the result lists of both faces (api/result_list.h,
// api/handle_results.h) do alike with what a search listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "index/prefetch.h"
#include "index/word_index.h"
#include "index/word_text.h"
#include "search/pattern_search.h"

namespace lexfind {

// How many words ahead the passes over word positions ask for each read.
constexpr std::size_t TEXT_LAG = 32;

// Calls put(k, start) with where the word of each word position items[k] starts, in order. Each
// start is asked for a lag ahead of its read, so that the reads overlap instead of waiting one
// after the other, and each word's first bytes for the host. put may write items[k].
template <class Put>
inline void for_each_start(const std::uint32_t* items, std::size_t count, const WordText& words,
                           Put put) {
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
inline std::shared_ptr<const WordText> words_of(const WordIndex& index, const Listing& listed) {
  return listed.size() == 0 ? nullptr : index.words;
}

}  // namespace lexfind
