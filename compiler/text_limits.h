// Every text kc handles holds at most 255 bytes; longer input is cut, with a
// warning for the statement that read it.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/diagnostics.h"

namespace kc {

inline constexpr size_t longestText = 255;

inline void appendCapped(std::string& text, uint8_t c) {
  if (text.size() < longestText)
    text += static_cast<char>(c);
  else
    noteStatementWarning(Warning::TextCut);
}

// Every byte as it is, for texts kept as written.
inline constexpr std::array<uint8_t, 256> sameCharacters = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
  return table;
}();

// A run of characters, each through the table; the cut is warned of as above.
inline void appendCapped(std::string& text, std::string_view run, const std::array<uint8_t, 256>& table) {
  const size_t room = longestText - std::min(text.size(), longestText);
  if (run.size() > room) {
    run = run.substr(0, room);
    noteStatementWarning(Warning::TextCut);
  }
  const size_t start = text.size();
  text.append(run);
  if (&table == &sameCharacters) return;
  // Through pointers held here: a store through char* could be the string's
  // own size, which the compiler would otherwise load again for each byte.
  for (char *at = text.data() + start, *end = text.data() + text.size(); at != end; ++at)
    *at = static_cast<char>(table[static_cast<uint8_t>(*at)]);
}

// The whole text replaced by a run of at most longestText characters, each
// through the table.
inline void assignThrough(std::string& text, std::string_view run, const std::array<uint8_t, 256>& table) {
  text.resize(run.size());
  char* to = text.data();
  for (size_t i = 0; i < run.size(); ++i) to[i] = static_cast<char>(table[static_cast<uint8_t>(run[i])]);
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
