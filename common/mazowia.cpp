#include "common/mazowia.h"

namespace {

constexpr std::array<uint8_t, 256> buildUpCaseTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<uint8_t>(c - 0x20);
  for (size_t i = 0; i < mazowia::lowerLetters.size(); ++i)
    table[mazowia::lowerLetters[i]] = mazowia::upperLetters[i];
  return table;
}

constexpr auto upCaseTable = buildUpCaseTable();

}  // namespace

namespace mazowia {

bool isPolishLetter(uint8_t c) {
  for (size_t i = 0; i < lowerLetters.size(); ++i)
    if (c == lowerLetters[i] || c == upperLetters[i]) return true;
  return false;
}

}  // namespace mazowia

uint8_t polishUpCase(uint8_t c) { return upCaseTable[c]; }

std::string polishUpCase(std::string text) {
  for (char& c : text) c = static_cast<char>(upCaseTable[static_cast<uint8_t>(c)]);
  return text;
}
