// The page's text is Unicode; sources and the screen are Mazowia bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolcan::web {

struct Unmapped {
  uint32_t line, column;  // from 1; the column counts characters
  char32_t character;
};

struct Encoded {
  std::string bytes;  // Mazowia, lines ended CR LF
  std::vector<Unmapped> unmapped;
};

// UTF-8 to Mazowia: a character the code page lacks becomes "?" and is listed.
Encoded encode(std::string_view utf8);
// Mazowia to UTF-8, CR LF to LF; control bytes stay themselves.
std::string decode(std::string_view bytes);
// What a screen byte looks like, as UTF-8.
std::string glyphText(uint8_t code);

}  // namespace kolcan::web
