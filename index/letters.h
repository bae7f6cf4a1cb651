// index/letters.h: the letter rule and bit counting, which every room of the library reads.
//
// Only the bytes a..z are letters: on the word side (which keys a word has, what the position
// index files) and on the pattern side alike. Uppercase letters, digits and bytes from 0x80 up
// are not, so a rule written twice could only drift apart; this is the one.
//
// Bits are counted in a few arithmetic steps: the builds assume no population-count instruction
// (x86-64 before it, 32-bit x86, WebAssembly's baseline), and without one the compiler's builtin
// becomes a call into the runtime library.
#pragma once

#include <cstdint>

namespace lexfind {

constexpr int LETTER_COUNT = 26;

inline bool is_letter(unsigned char byte) { return byte >= 'a' && byte <= 'z'; }
inline int letter_index(unsigned char byte) { return byte - 'a'; }

// Bits below letter x.
inline std::uint32_t letters_below(int x) { return (std::uint32_t{1} << x) - 1; }

// Set bits of a 32-bit word.
inline int count_bits(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x55555555u);
  bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((bits * 0x01010101u) >> 24);
}

// Set bits of a 64-bit word.
inline int count_bits(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555u);
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

}  // namespace lexfind
