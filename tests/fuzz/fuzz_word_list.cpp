// Fuzz target: arbitrary bytes as the word list file. The load must answer 1.0 (the file is
// there and small), nothing may crash, and what was loaded must answer like the reference model
// for a few patterns, one of them made of the input's own first bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_common.h"
#include "tests/reference_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (lexfind_fuzz::load_bytes(bytes) != 1.0) std::abort();

  const lexfind_test::ReferenceModel model(lexfind_test::reference_lines(bytes));
  std::string own = bytes.substr(0, 6);
  own = own.c_str();  // a host string ends at its first NUL
  for (const std::string& pattern : {std::string("*"), std::string("*%"), std::string("%%*"),
                                     std::string("*e*"), own}) {
    const std::vector<std::string> found = lexfind_fuzz::find_all(pattern);
    const std::vector<std::string> expected = lexfind_fuzz::as_host_reads(model.search(pattern));
    if (found != expected) {
      lexfind_fuzz::report_difference(pattern, found, expected);
      std::abort();
    }
  }
  return 0;
}
