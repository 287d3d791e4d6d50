/*
 * Cuts a text into lines once, then turns client positions into byte offsets and columns into
 * client positions by walking one line a character at a time. The constructor records where each
 * line's text starts and ends; the other methods read those two lists and share one decoder, so
 * they agree on what a character is. The text is only viewed, so its owner must outlive the
 * object.
 */
#include "kcls/text_lines.h"

#include <algorithm>

namespace kcls {

namespace {

// The length of the UTF-8 sequence lead starts, 1 for a stray byte.
size_t utf8Length(uint8_t lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

}  // namespace

char32_t codePointAt(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<uint8_t>(text[at]);
  length = utf8Length(lead);
  if (length == 1 || at + length > text.size()) {
    length = 1;
    return lead;
  }
  // The mask keeps the lead's payload bits: for length 2 it is 0x1F, so C5 81 gives 5, then 5 << 6
  // | 1 = 0x141, the letter Ł.
  char32_t point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return lead;
    }
    point = point << 6 | (next & 0x3F);
  }
  return point;
}

namespace {

// The client's units of one character.
uint32_t unitsOf(size_t utf8Bytes, PositionEncoding encoding) {
  if (encoding == PositionEncoding::utf8) return static_cast<uint32_t>(utf8Bytes);
  return utf8Bytes == 4 ? 2 : 1;
}

}  // namespace

TextLines::TextLines(std::string_view text) : text_(text) {
  size_t start = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\n' && text[at] != '\r') continue;
    starts_.push_back(start);
    ends_.push_back(at);
    // CR LF is one end, so the LF is stepped over: "a\r\nb" gives two lines, not three.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  // The last line has no end mark, so even an empty text has one line.
  starts_.push_back(start);
  ends_.push_back(text.size());
}

std::string_view TextLines::line(size_t index) const {
  if (index >= starts_.size()) return {};
  return text_.substr(starts_[index], ends_[index] - starts_[index]);
}

size_t TextLines::offsetOf(Position position, PositionEncoding encoding) const {
  if (position.line >= starts_.size()) return text_.size();
  size_t at = starts_[position.line];
  const size_t end = ends_[position.line];
  for (uint32_t units = 0; at < end;) {
    size_t length;
    codePointAt(text_, at, length);
    units += unitsOf(length, encoding);
    // Breaking before the step leaves a position inside a surrogate pair at the character's first
    // byte.
    if (units > position.character) break;
    at += length;
  }
  return at;
}

Position TextLines::positionOfCharacter(size_t line, size_t characters, PositionEncoding encoding) const {
  if (line >= starts_.size()) return {static_cast<uint32_t>(line), 0};
  Position position{static_cast<uint32_t>(line), 0};
  for (size_t at = starts_[line]; at < ends_[line] && characters > 0; --characters) {
    size_t length;
    codePointAt(text_, at, length);
    position.character += unitsOf(length, encoding);
    at += length;
  }
  return position;
}

Position TextLines::positionOfByte(size_t line, size_t bytes, PositionEncoding encoding) const {
  if (line >= starts_.size()) return {static_cast<uint32_t>(line), 0};
  Position position{static_cast<uint32_t>(line), 0};
  // The smaller bound keeps a column past the end from counting the line's end or the next line.
  const size_t end = std::min(ends_[line], starts_[line] + bytes);
  for (size_t at = starts_[line]; at < end;) {
    size_t length;
    codePointAt(text_, at, length);
    position.character += unitsOf(length, encoding);
    at += length;
  }
  return position;
}

}  // namespace kcls
