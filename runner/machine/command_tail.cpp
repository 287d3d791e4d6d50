#include "runner/machine/command_tail.h"

#include <cctype>
#include <string_view>

#include "common/mazowia.h"
#include "tui/terminal/charset.h"

namespace runner {

namespace {

// UTF-8 to bytes: a character of the screen's set that is a Polish letter
// becomes its Mazowia byte; everything else stays as it is.
std::string toMazowia(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto letter = i + 1 < text.size()
                      ? polishLetterOfUtf8(static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1]))
                      : std::nullopt;
    if (letter) {
      out += static_cast<char>(*letter);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The characters that end a name field as DOS parses it.
bool endsField(char c) {
  return static_cast<uint8_t>(c) <= ' ' || std::string_view(".\"/\\[]:|<>+=;,").find(c) != std::string_view::npos;
}

// Copies one field of the name from word[i] on; returns where it stopped.
size_t fillField(const std::string& word, size_t i, char* field, size_t width) {
  size_t n = 0;
  for (; i < word.size() && !endsField(word[i]); ++i) {
    if (word[i] == '*')
      while (n < width) field[n++] = '?';
    else if (n < width)
      field[n++] = static_cast<char>(common::polishUpCase(static_cast<uint8_t>(word[i])));
  }
  return i;
}

}  // namespace

std::string fcbOf(const std::string& word) {
  std::string fcb(12, ' ');
  fcb[0] = 0;
  std::string name = toMazowia(word);
  size_t i = 0;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    fcb[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])) - 'A' + 1);
    i = 2;
  }
  i = fillField(name, i, &fcb[1], 8);
  if (i < name.size() && name[i] == '.') fillField(name, i + 1, &fcb[9], 3);
  return fcb;
}

std::optional<uint8_t> polishLetterOfUtf8(uint8_t lead, uint8_t trail) {
  if ((lead & 0xE0) != 0xC0 || (trail & 0xC0) != 0x80) return std::nullopt;
  int code = tui::codeOfGlyph(static_cast<char32_t>((lead & 0x1F) << 6 | (trail & 0x3F)));
  if (code < 0 || !common::mazowia::isPolishLetter(static_cast<uint8_t>(code))) return std::nullopt;
  return static_cast<uint8_t>(code);
}

std::string commandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const auto& a : arguments) tail += " " + toMazowia(a);
  if (tail.size() > 126) tail.resize(126);
  return tail + "\r";
}

}  // namespace runner
