/*
 * Turns text cells into UTF-8 lines, taking each cell's low byte through the character set, and
 * writes them to a file.
 */
#include "runner/screen_dump.h"

#include <fstream>

#include "runner/memory_map.h"
#include "tui/terminal/charset.h"

namespace runner {

// Encodes at most three bytes, enough up to U+FFFF: U+2588 becomes E2 96 88.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string screenText(const std::vector<uint16_t>& cells) {
  std::string text;
  for (int row = 0; row < textRows; ++row) {
    std::string line;
    size_t kept = 0;
    for (int column = 0; column < textColumns; ++column) {
      // The cast drops the cell's high byte; at() throws if there are fewer cells than the screen
      // holds.
      uint8_t c = static_cast<uint8_t>(cells.at(row * textColumns + column));
      appendUtf8(line, c == 0 ? U' ' : tui::glyphOf(c));
      // Counted in bytes, not columns, since one glyph may take several.
      if (c != ' ' && c != 0) kept = line.size();
    }
    text += line.substr(0, kept) + "\n";
  }
  return text;
}

bool writeScreenDump(const std::string& path, const std::vector<uint16_t>& cells) {
  std::ofstream out(path, std::ios::binary);
  out << screenText(cells);
  // Flushing here lets a failed write show in the result, before the destructor closes the file.
  return static_cast<bool>(out.flush());
}

}  // namespace runner
