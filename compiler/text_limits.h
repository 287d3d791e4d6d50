// Every text kc handles holds at most 255 bytes; longer input is cut, with a
// warning for the statement that read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/diagnostics.h"

namespace kc {

inline constexpr size_t longestText = 255;

inline void appendCapped(std::string& text, uint8_t c) {
  if (text.size() < longestText)
    text += static_cast<char>(c);
  else
    noteStatementWarning(Warning::TextCut);
}

// The 00 makes a string a DOS file name, the "$" a DOS printable string.
inline const std::string stringTerminators{'\0', '$'};

// The literal text followed by the terminator the statement adds, with the
// text cut so that the whole fits longestText and the terminator survives.
inline std::string cutLiteral(const std::string& text, const std::string& terminator) {
  const size_t room = longestText - terminator.size();
  if (text.size() > room) noteStatementWarning(Warning::TextCut);
  return text.substr(0, room) + terminator;
}

}  // namespace kc
