/*
 * Converts text between UTF-8 and the code page's bytes. Both ways ASCII passes as it is and the
 * rest goes through the tui charset tables. encode reads through nextCharacter, which moves its
 * position on at least one byte each call, so the loop ends on broken input too.
 */
#include "web/module/text.h"

#include "tui/terminal/ansi_painter.h"
#include "tui/terminal/charset.h"

namespace kolcan::web {

namespace {

constexpr char32_t invalid = 0xFFFD;

// The character at text[at], moving at past it; a broken sequence is one invalid character.
char32_t nextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at++);
  if (first < 0x80) return first;
  const int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (extra < 0 || at + extra > text.size()) return invalid;
  // The mask keeps the lead byte's payload: E2 82 AC has extra 2, mask 0Fh, and gives 2, then 82h,
  // then 20ACh.
  char32_t c = first & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // at stays on the offending byte, so the next call reads it as a character of its own.
    if ((byte(at) & 0xC0) != 0x80) return invalid;
    c = c << 6 | (byte(at++) & 0x3F);
  }
  return c;
}

}  // namespace

std::string glyphText(uint8_t code) {
  std::string text;
  tui::appendUtf8(text, tui::glyphOf(code));
  return text;
}

// A lone LF and a CR LF alike end a line with CR LF; a lone CR stays.
Encoded encode(std::string_view utf8) {
  Encoded out;
  out.bytes.reserve(utf8.size() + utf8.size() / 16);
  uint32_t line = 1, column = 1;
  for (size_t at = 0; at < utf8.size();) {
    const char32_t c = nextCharacter(utf8, at);
    if (c == '\n') {
      // Looks at the output, where the CR of a CR LF already stands, so it isn't doubled.
      if (out.bytes.empty() || out.bytes.back() != '\r') out.bytes += '\r';
      out.bytes += '\n';
      ++line;
      column = 1;
      continue;
    }
    const int code = c < 0x80 ? static_cast<int>(c) : tui::codeOfGlyph(c);
    if (code < 0) out.unmapped.push_back({line, column, c});
    out.bytes += static_cast<char>(code < 0 ? '?' : code);
    ++column;
  }
  return out;
}

std::string decode(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // Only the CR is dropped; the next pass adds the LF.
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (byte < 0x80)
      text += static_cast<char>(byte);
    else
      tui::appendUtf8(text, tui::glyphOf(byte));
  }
  return text;
}

}  // namespace kolcan::web
