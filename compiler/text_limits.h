// Every text kc handles holds at most 255 bytes; longer input is cut.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/mazowia.h"

namespace kc {

inline constexpr size_t longestText = 255;

inline void appendCapped(std::string& text, uint8_t c) {
  if (text.size() < longestText) text += static_cast<char>(c);
}

// The rest of the source line, every character upper-cased, cut to 255
// (the line is still read to its end).
std::string readRestOfLineUpperCase();

}  // namespace kc
