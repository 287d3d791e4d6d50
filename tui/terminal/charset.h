// The screen's character set: code page 437 with the 18 Mazowia letters in
// their places, as Unicode for the terminal and back.
#pragma once
#include <cstdint>

namespace tui {

char32_t glyphOf(uint8_t code);
// The 8-bit code of a typed character, or -1 when the set lacks it.
int codeOfGlyph(char32_t glyph);
// The line-drawing fallback used when the terminal cannot show Unicode.
char asciiFallbackOf(uint8_t code);

}  // namespace tui
