// The five code pages kodmik knows, each as the bytes of the 18 Polish
// letters in one fixed order: a-ogonek, c-acute, e-ogonek, l-stroke,
// n-acute, o-acute, s-acute, z-acute, z-dot, then the same nine upper case.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

#include "common/mazowia.h"

namespace kodmik {

using PageLetters = std::array<uint8_t, 18>;

// clang-format off
inline constexpr PageLetters plainLetters     = {'a',  'c',  'e',  'l',  'n',  'o',  's',  'z',  'z',
                                                 'A',  'C',  'E',  'L',  'N',  'O',  'S',  'Z',  'Z'};
// The letters kc upper-cases, kept in one place.
inline constexpr PageLetters mazowiaLetters   = [] {
  PageLetters letters{};
  std::copy(common::mazowia::lowerLetters.begin(), common::mazowia::lowerLetters.end(), letters.begin());
  std::copy(common::mazowia::upperLetters.begin(), common::mazowia::upperLetters.end(), letters.begin() + common::mazowia::lowerLetters.size());
  return letters;
}();
inline constexpr PageLetters latin2Letters    = {0xA5, 0x86, 0xA9, 0x88, 0xE4, 0xA2, 0x98, 0xAB, 0xBE,
                                                 0xA4, 0x8F, 0xA8, 0x9D, 0xE3, 0xE0, 0x97, 0x8D, 0xBD};
inline constexpr PageLetters cp1250Letters    = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                                                 0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};
inline constexpr PageLetters isoLatin2Letters = {0xB1, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0xB6, 0xBC, 0xBF,
                                                 0xA1, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0xA6, 0xAC, 0xAF};
// clang-format on

// Indexed by code page number; 0 (plain letters) is only valid as an output page.
inline constexpr std::array<const PageLetters*, 5> letterTables = {&plainLetters, &mazowiaLetters, &latin2Letters,
                                                                   &cp1250Letters, &isoLatin2Letters};

// The letters of an input page (1 to 4) or an output page (0 to 4);
// nullptr for a number outside the range.
constexpr const PageLetters* inputPageLetters(int16_t page) {
  return page >= 1 && page <= 4 ? letterTables[page] : nullptr;
}
constexpr const PageLetters* outputPageLetters(int16_t page) {
  return page >= 0 && page <= 4 ? letterTables[page] : nullptr;
}

}  // namespace kodmik
