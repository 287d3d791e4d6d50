// The 18 Polish letters of the Mazowia code page and the upper-casing that
// every program applies to source words and file names.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace common {

namespace mazowia {

// Same order in both rows: A-ogonek, C-acute, E-ogonek, L-stroke, N-acute,
// O-acute, S-acute, Z-acute, Z-dot.
inline constexpr std::array<uint8_t, 9> lowerLetters = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7};
inline constexpr std::array<uint8_t, 9> upperLetters = {0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1};

bool isPolishLetter(uint8_t c);

}  // namespace mazowia

namespace mazowia {

inline constexpr std::array<uint8_t, 256> upCaseTable = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
  for (size_t i = 0; i < lowerLetters.size(); ++i) table[lowerLetters[i]] = upperLetters[i];
  return table;
}();

}  // namespace mazowia

// a-z and the nine Mazowia lower-case letters to upper case; every other byte
// unchanged. Inline: the compiler's reader calls it for every character.
inline uint8_t polishUpCase(uint8_t c) { return mazowia::upCaseTable[c]; }
std::string polishUpCase(std::string text);

}  // namespace common
