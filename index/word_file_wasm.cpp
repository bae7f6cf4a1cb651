// index/word_file_wasm.cpp: read_word_file in the WebAssembly module, through the one file import
// of the package that instantiates it (packaging/npm/lexfind-core.mjs), instead of the C
// library's files: a module has no files of its own, and emulating the C library's calls would
// tie the package to the exact calls of index/word_file.cpp and to one emscripten's names for them.
//
// The import reads the whole file in one go. It opens the file without waiting, measures it,
// asks the module for the buffer (lexfind_file_buffer, below, which charges the allowance before
// it allocates, as the native reader does) and reads the file into it, refusing a file that
// gives more bytes than measured or fewer; it closes the file on every way out. The decisions
// on the size (4 GiB or more, more than a load may take) stay here, so that the JavaScript
// holds none of the library's limits.
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "index/word_file.h"

namespace lexfind {

// What the import answers, by number; packaging/npm/lexfind-core.mjs holds the same table
// (FILE_ANSWERS). A number of its own rather than ReadStatus's, which may change.
enum FileAnswer : int {
  FILE_READ = 0,       // the bytes are in the buffer lexfind_file_buffer gave
  FILE_NOT_FOUND = 1,  // no file under the path (or no file system: a browser)
  FILE_ACCESS_DENIED = 2,
  FILE_IS_DIRECTORY = 3,
  FILE_NOT_READ = 4,   // not measured or not read in full, or more bytes than measured
  FILE_NO_BUFFER = 5,  // lexfind_file_buffer refused: the request says why
};

// One read in progress, between read_word_file and the module's answer to the import's request
// for a buffer. The import only carries its address.
struct FileRequest {
  LoadAllowance* allowance;
  std::unique_ptr<char[]> buffer;
  std::size_t size = 0;
  bool asked = false;
  bool out_of_memory = false;
  ReadStatus refusal = ReadStatus::READ_FAILED;
};

namespace {

// The read in progress, if any: the module runs on one thread, and the import calls back only
// while it runs. A call of lexfind_file_buffer at any other time, or with another address (a host
// calling the export itself), is refused rather than taken for a request.
FileRequest* reading = nullptr;

}  // namespace

}  // namespace lexfind

extern "C" {

// Reads the file at `path` (its bytes, NUL-terminated) whole: a FileAnswer. Before reading it
// calls lexfind_file_buffer(request, size) once with the size it measured, and reads into the
// buffer that gives, unless it gives none.
__attribute__((import_module("lexfind"), import_name("read_file"))) int lexfind_read_file(
    const char* path, lexfind::FileRequest* request);

// The buffer for a file of `size` bytes (a double: the import passes on sizes beyond 32 bits as
// it measured them, and they are refused here), charged to the request's allowance first; null when
// it is refused, with the reason kept in the request. Nothing it raises may unwind through the
// import's JavaScript, so it raises nothing.
char* lexfind_file_buffer(lexfind::FileRequest* request, double size) noexcept {
  using lexfind::ReadStatus;
  if (request == nullptr || request != lexfind::reading || request->asked) return nullptr;
  request->asked = true;
  if (!(size >= 0) || std::floor(size) != size) return nullptr;  // not a measure: READ_FAILED
  // A size beyond 32 bits is refused: word and node numbers are 32-bit.
  if (size >= 4294967296.0) {
    request->refusal = ReadStatus::TOO_LARGE;
    return nullptr;
  }
  const std::size_t bytes = static_cast<std::size_t>(size);
  try {
    // A file too large for what a load may take is refused as running out of memory is, before
    // it is read. Its bytes become the words' own, so the charge stays.
    request->buffer = lexfind::charged_bytes(bytes, *request->allowance);
  } catch (...) {
    request->out_of_memory = true;
    return nullptr;
  }
  request->size = bytes;
  return request->buffer.get();
}

}  // extern "C"

namespace lexfind {

ReadStatus read_word_file(const char* path, LoadAllowance& allowance,
                          std::unique_ptr<char[]>& bytes, std::size_t& size) {
  FileRequest request;
  request.allowance = &allowance;
  reading = &request;
  const int answer = lexfind_read_file(path, &request);
  reading = nullptr;
  // Raised here, in the module, where the faces catch it, as the native reader raises it.
  if (request.out_of_memory) throw std::bad_alloc();
  switch (answer) {
    case FILE_READ:
      // Read into a buffer the module never gave is not read.
      if (!request.buffer) return ReadStatus::READ_FAILED;
      bytes = std::move(request.buffer);
      size = request.size;
      return ReadStatus::OK;
    case FILE_NOT_FOUND:
      return ReadStatus::NOT_FOUND;
    case FILE_ACCESS_DENIED:
      return ReadStatus::ACCESS_DENIED;
    case FILE_IS_DIRECTORY:
      return ReadStatus::IS_DIRECTORY;
    case FILE_NO_BUFFER:
      return request.refusal;
    default:
      return ReadStatus::READ_FAILED;
  }
}

}  // namespace lexfind
