/*
 * Converts text between the client's UTF-8 and the one-byte characters kc reads. toKcBytes goes
 * one way, evening out line ends and listing each character that has no byte; latin1ToUtf8 and
 * mazowiaToUtf8 go back byte by byte. isUtf8 tells which of the two meanings a file's bytes have.
 */
#include "kcls/kc_bytes.h"

#include "kcls/text_lines.h"
#include "tui/terminal/ansi_painter.h"
#include "tui/terminal/charset.h"

namespace kcls {

namespace {

// The byte a code point is, or -1 when the document's bytes have none.
int byteOf(char32_t point, ByteMeaning meaning) {
  if (point < 0x80) return static_cast<int>(point);
  // In latin1 the code point is the byte itself: E9h stays E9h, while 104h has none.
  if (meaning == ByteMeaning::latin1) return point <= 0xFF ? static_cast<int>(point) : -1;
  return tui::codeOfGlyph(point);
}

}  // namespace

KcBytes toKcBytes(std::string_view utf8, ByteMeaning meaning) {
  KcBytes kc;
  // The extra sixteenth leaves room for the CR added to each bare LF: 1600 bytes of text reserve
  // 1700.
  kc.bytes.reserve(utf8.size() + utf8.size() / 16);
  size_t line = 0, characters = 0;
  for (size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
    if (c == '\r' || c == '\n') {
      kc.bytes += "\r\n";
      // CR LF is stepped over as one line end; a lone CR or a lone LF also counts as one.
      at += c == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n' ? 2 : 1;
      ++line;
      characters = 0;
      continue;
    }
    size_t length;
    const char32_t point = codePointAt(utf8, at, length);
    const int byte = byteOf(point, meaning);
    // The place is counted in code points from 0, not in bytes, and is noted before the counter
    // moves on.
    if (byte < 0) kc.lacking.push_back({line, characters, point});
    kc.bytes += static_cast<char>(byte < 0 ? '?' : byte);
    at += length;
    ++characters;
  }
  return kc;
}

bool isUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    size_t length;
    const char32_t point = codePointAt(bytes, at, length);
    // A code point from 80h up takes at least two bytes in UTF-8, so a length of one here means a
    // byte that begins no valid sequence.
    if (length == 1 && point >= 0x80) return false;
    at += length;
  }
  return true;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) tui::appendUtf8(out, static_cast<uint8_t>(c));
  return out;
}

std::string mazowiaToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    tui::appendUtf8(out, byte < 0x80 ? char32_t{byte} : tui::glyphOf(byte));
  }
  return out;
}

}  // namespace kcls
