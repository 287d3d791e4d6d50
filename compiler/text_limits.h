// Every text kc handles holds at most 255 bytes; longer input is cut.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kc {

inline constexpr size_t longestText = 255;

inline void appendCapped(std::string& text, uint8_t c) {
  if (text.size() < longestText) text += static_cast<char>(c);
}

// The 00 makes a string a DOS file name, the "$" a DOS printable string.
inline const std::string stringTerminators{'\0', '$'};

// The literal text followed by the terminator the statement adds, with the
// text cut so that the whole fits longestText and the terminator survives.
inline std::string cutLiteral(const std::string& text, const std::string& terminator) {
  return text.substr(0, longestText - terminator.size()) + terminator;
}

}  // namespace kc
