// index/word_file.h: reads a word list file whole, in one request, as the bytes it holds.
//
// The file is opened for reading bytes, measured at its end and read with one request, and must
// end where it was measured to end; it is closed before the function returns, on every way out.
// Opening never waits: a FIFO that nobody writes is refused at once, as every file that cannot
// be measured is. On Windows the path is the C runtime's narrow name (ANSI code page) first; when
// nothing opens under it and it is valid UTF-8 holding a byte above 127, the file named by its
// UTF-8 reading is opened instead.
#pragma once

#include <cstddef>
#include <memory>

#include "index/memory_budget.h"

namespace lexfind {

// Why a word list was not read; OK when it was.
enum class ReadStatus {
  OK,
  NOT_FOUND,      // no file under the path
  ACCESS_DENIED,  // the file may not be read
  IS_DIRECTORY,   // the path names a directory
  READ_FAILED,    // not measured or not read in full, or more bytes than measured
  TOO_LARGE,      // 4 GiB or larger: word and node numbers are 32-bit
  NO_SCORE,       // a line of a scored list without a score, and no default (word_index.h)
};

// The bytes of the file at `path`, `size` of them, in `bytes`. Anything but OK leaves both as
// they were. The buffer is charged to `allowance` before it is allocated: a file too large for
// what a load may take raises std::bad_alloc before it is read.
ReadStatus read_word_file(const char* path, LoadAllowance& allowance,
                          std::unique_ptr<char[]>& bytes, std::size_t& size);

}  // namespace lexfind
