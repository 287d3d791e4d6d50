// The screen's character set: code page 437 with the Mazowia letters.
#include <gtest/gtest.h>

#include "common/mazowia.h"
#include "tui/terminal/charset.h"

using namespace tui;

// Code 0 draws as a blank, the same glyph as 0x20, so it is the one code that cannot be recovered
// from its glyph.
TEST(Charset, BoxDrawingAndBlocksAreTheirUnicodeCharacters) {
    EXPECT_EQ(glyphOf(0xC9), U'\u2554');  // ╔
    EXPECT_EQ(glyphOf(0xCD), U'\u2550');  // ═
    EXPECT_EQ(glyphOf(0xDA), U'\u250C');  // ┌
    EXPECT_EQ(glyphOf(0xB1), U'\u2592');  // ▒
    EXPECT_EQ(glyphOf(0xDB), U'\u2588');  // █
    EXPECT_EQ(glyphOf(0xFE), U'\u25A0');  // ■
    EXPECT_EQ(glyphOf(0x01), U'\u263A');  // ☺
    EXPECT_EQ(glyphOf('A'), U'A');
    EXPECT_EQ(glyphOf(0x00), U' ');
}

TEST(Charset, MazowiaLettersStandAtTheirPlaces) {
    const char32_t lower[] = {U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ź', U'ż'};
    const char32_t upper[] = {U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ź', U'Ż'};
    // The two arrays above must keep the order of the mazowia tables, because index i pairs a
    // letter with its code in both directions.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(glyphOf(common::mazowia::lowerLetters[i]), lower[i]);
        EXPECT_EQ(glyphOf(common::mazowia::upperLetters[i]), upper[i]);
        EXPECT_EQ(codeOfGlyph(lower[i]), common::mazowia::lowerLetters[i]);
        EXPECT_EQ(codeOfGlyph(upper[i]), common::mazowia::upperLetters[i]);
    }
}

TEST(Charset, EveryCodeComesBackFromItsGlyph) {
    // Starts at 1 because a space maps back to 0x20, not 0. The round trip also proves that no two
    // of the other codes share a glyph.
    for (int c = 1; c < 256; ++c) EXPECT_EQ(codeOfGlyph(glyphOf(uint8_t(c))), c) << c;
    EXPECT_EQ(codeOfGlyph(U' '), 0x20);
    EXPECT_EQ(codeOfGlyph(U'€'), -1);
    EXPECT_EQ(codeOfGlyph(U'\U0001F600'), -1);
}

// A corner, a horizontal and a vertical line each get their own ASCII sign, and ASCII itself is
// unchanged.
TEST(Charset, AsciiFallbackKeepsFramesReadable) {
    EXPECT_EQ(asciiFallbackOf(0xC9), '+');
    EXPECT_EQ(asciiFallbackOf(0xCD), '-');
    EXPECT_EQ(asciiFallbackOf(0xBA), '|');
    EXPECT_EQ(asciiFallbackOf('k'), 'k');
}
