// tests/sanitizers.h: LEXFIND_ASAN is defined in a build with AddressSanitizer. Its shadow memory
// does not fit under an address space limit, so the tests that set one skip there; the build
// without sanitizers runs them.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define LEXFIND_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEXFIND_ASAN 1
#endif
#endif

#define LEXFIND_ASAN_SKIP_REASON \
  "AddressSanitizer's shadow memory does not fit under an address space limit; " \
  "the build without sanitizers runs this test"
