// Every text kc handles holds at most 255 bytes; longer input is cut.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/mazowia.h"

namespace kc {

inline constexpr size_t longestText = 255;

inline void appendCapped(std::string& text, uint8_t c) {
  if (text.size() < longestText) text += static_cast<char>(c);
}

// polishUpCase as a table, for the reader's per-character paths.
inline constexpr std::array<uint8_t, 256> upperCaseTable = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
  for (size_t i = 0; i < mazowia::lowerLetters.size(); ++i) table[mazowia::lowerLetters[i]] = mazowia::upperLetters[i];
  return table;
}();

inline uint8_t upCase(uint8_t c) { return upperCaseTable[c]; }

// The rest of the source line, every character upper-cased, cut to 255
// (the line is still read to its end).
std::string readRestOfLineUpperCase();

}  // namespace kc
