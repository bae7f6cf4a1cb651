// index/letters.h: the letter rule and bit counting, which every room of the library reads.
//
// Only the bytes a..z are letters: on the word side (which keys a word has, what the position
// index files) and on the pattern side alike. Uppercase letters, digits and bytes from 0x80 up
// are not, so a rule written twice could only drift apart; this is the one. A list opened to fold
// case reads A..Z as a..z first (key_byte), and its index is built from its words so folded.
//
// Bits are counted in a few arithmetic steps: the builds assume no population-count instruction
// (x86-64 before it, 32-bit x86, WebAssembly's baseline), and without one the compiler's builtin
// becomes a call into the runtime library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexfind {

constexpr int LETTER_COUNT = 26;

inline bool is_letter(unsigned char byte) { return byte >= 'a' && byte <= 'z'; }
inline int letter_index(unsigned char byte) { return byte - 'a'; }

// A list opened to fold case indexes A..Z as a..z as well: the byte whose letter a key holds, or
// the byte itself. The bytes that OR 0x20 turns into a..z are a..z and A..Z alone.
inline unsigned char folded(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte | 0x20) : byte;
}
inline unsigned char key_byte(unsigned char byte, bool fold_case) {
  return fold_case ? folded(byte) : byte;
}

// Calls visit(letter number) for each letter of the key of the `bytes` bytes at `text`, in order:
// the bytes that are letters, A..Z among them where `fold_case`.
template <class Visit>
inline void for_each_key_letter(const char* text, std::size_t bytes, bool fold_case, Visit visit) {
  for (std::size_t k = 0; k < bytes; ++k) {
    const unsigned char byte = key_byte(static_cast<unsigned char>(text[k]), fold_case);
    if (is_letter(byte)) visit(letter_index(byte));
  }
}

// Whether a word's first byte is a letter of its key: the words a pattern of the first syntax
// finds from their first byte.
inline bool begins_with_letter(const char* text, std::size_t bytes, bool fold_case) {
  return bytes != 0 && is_letter(key_byte(static_cast<unsigned char>(text[0]), fold_case));
}

// Bits below letter x.
inline std::uint32_t letters_below(int x) { return (std::uint32_t{1} << x) - 1; }

// Set bits of a 32-bit word.
inline int count_bits(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x55555555u);
  bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((bits * 0x01010101u) >> 24);
}

// The number of the lowest set bit; `bits` is not zero.
inline unsigned lowest_bit(std::uint64_t bits) {
  return static_cast<unsigned>(__builtin_ctzll(bits));
}

// Set bits of a 64-bit word.
inline int count_bits(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555u);
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

}  // namespace lexfind
