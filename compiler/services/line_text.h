// Statement text that the service handlers read whole, and the literal texts
// they place in the data area.
#pragma once
#include <cstddef>
#include <string>

#include "compiler/compile_state.h"
#include "compiler/reader.h"

namespace kc {

// The longest text a statement handles and the longest literal it places.
inline constexpr size_t longestText = 255;

// The rest of the source line, as written, cut to 255 characters (a longer
// rest is still read to the end of the line).
inline std::string readRestOfLine() {
  std::string text;
  while (!atEndOfLine()) {
    readChar();
    if (text.size() < longestText) text += static_cast<char>(state().currentChar);
  }
  return text;
}

// text followed by ending, cut so that the ending is kept whole and the
// whole holds at most 255 bytes.
inline std::string literalWithEnding(const std::string& text, const std::string& ending) {
  return text.substr(0, longestText - ending.size()) + ending;
}

}  // namespace kc
