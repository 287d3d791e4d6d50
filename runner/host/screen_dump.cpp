/*
 * Turns screen cells and console bytes into UTF-8 through the same glyph table, with code 0 shown
 * as a blank.
 */
#include "runner/host/screen_dump.h"

#include <fstream>

#include "runner/machine/memory_map.h"
#include "tui/terminal/ansi_painter.h"
#include "tui/terminal/charset.h"

namespace runner {

std::string screenText(const std::vector<uint16_t>& cells) {
  std::string text;
  for (int row = 0; row < textRows; ++row) {
    std::string line;
    size_t kept = 0;
    for (int column = 0; column < textColumns; ++column) {
      // The cast keeps the character in the low byte and drops the attribute; at() throws when
      // cells is too short.
      uint8_t c = static_cast<uint8_t>(cells.at(row * textColumns + column));
      tui::appendUtf8(line, c == 0 ? U' ' : tui::glyphOf(c));
      // Counts bytes, not columns, as a glyph may take several; an all-blank row leaves 0 and
      // becomes a bare LF.
      if (c != ' ' && c != 0) kept = line.size();
    }
    text += line.substr(0, kept) + "\n";
  }
  return text;
}

std::string terminalTextOf(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    const uint8_t c = static_cast<uint8_t>(byte);
    if (c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\r')
      text += byte;
    else
      tui::appendUtf8(text, c == 0 ? U' ' : tui::glyphOf(c));
  }
  return text;
}

bool writeScreenDump(const std::string& path, const std::vector<uint16_t>& cells) {
  std::ofstream out(path, std::ios::binary);
  out << screenText(cells);
  // Flushed before the test, so a failed write of buffered text gives false, as does a path that
  // did not open.
  return static_cast<bool>(out.flush());
}

}  // namespace runner
