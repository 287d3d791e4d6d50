// A document's UTF-8 text cut into lines, and positions in it as the client
// counts them: UTF-16 code units by default, UTF-8 bytes when it asked for
// them. Lines end at LF, CR LF or a lone CR, as the protocol says.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kcls {

enum class PositionEncoding { utf16, utf8 };

struct Position {
  uint32_t line = 0, character = 0;
};

class TextLines {
public:
  explicit TextLines(std::string_view text);

  size_t lineCount() const { return starts_.size(); }
  // The line's text without its end.
  std::string_view line(size_t index) const;
  // The byte offset a client position means; a character past the line's
  // end is its end, a line past the last is the text's end.
  size_t offsetOf(Position position, PositionEncoding encoding) const;
  // The client position of the line's characters'th character (kc's byte
  // column less 1, one character a Mazowia byte); past the end, the end.
  Position positionOfCharacter(size_t line, size_t characters, PositionEncoding encoding) const;
  // The client position of the line's byte at bytes (a text kc reads as it
  // is, UTF-8 and all); past the end, the end.
  Position positionOfByte(size_t line, size_t bytes, PositionEncoding encoding) const;

private:
  std::string_view text_;
  std::vector<size_t> starts_, ends_;  // of each line's text
};

// The code point at text[at] (one of a stray byte), and its length.
char32_t codePointAt(std::string_view text, size_t at, size_t& length);

}  // namespace kcls
