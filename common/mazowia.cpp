/*
 * Tests bytes against both Mazowia letter rows and upper-cases whole strings through the header's
 * table.
 */
#include "common/mazowia.h"

namespace common {

namespace mazowia {

bool isPolishLetter(uint8_t c) {
  for (size_t i = 0; i < lowerLetters.size(); ++i)
    if (c == lowerLetters[i] || c == upperLetters[i]) return true;
  return false;
}

}  // namespace mazowia

std::string polishUpCase(std::string text) {
  // One byte maps to one byte, so the length stays the same.
  for (char& c : text) c = static_cast<char>(polishUpCase(static_cast<uint8_t>(c)));
  return text;
}

}  // namespace common
