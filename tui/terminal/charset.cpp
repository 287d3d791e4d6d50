/*
 * Translates between the 8-bit codes of the cells and Unicode, and gives an ASCII substitute for
 * terminals that cannot show the latter. Both directions rest on screenSet, built at compile time
 * from code page 437 with the Polish letters laid over it. The reverse table is derived from that
 * same array and sorted for binary search, so a change to the set reaches typed and shown
 * characters together.
 */
#include "tui/terminal/charset.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/mazowia.h"

namespace tui {

namespace {

// Code page 437 as Unicode; code 0 shows as a blank.
constexpr std::array<char16_t, 256> cp437 = {
    // clang-format off
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'\u2302',
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
    // clang-format on
};

// Unicode of the Mazowia letters, in the order of common::mazowia::lowerLetters / upperLetters.
constexpr std::array<char16_t, 9> polishLower = {u'\u0105', u'\u0107', u'\u0119', u'\u0142', u'\u0144',
                                                 u'\u00F3', u'\u015B', u'\u017A', u'\u017C'};
constexpr std::array<char16_t, 9> polishUpper = {u'\u0104', u'\u0106', u'\u0118', u'\u0141', u'\u0143',
                                                 u'\u00D3', u'\u015A', u'\u0179', u'\u017B'};

constexpr std::array<char16_t, 256> buildScreenSet() {
    std::array<char16_t, 256> set = cp437;
    for (size_t i = 0; i < polishLower.size(); ++i) {
        // Index i pairs a code with its letter, so both lists need the same order; the letter
        // replaces whatever code page 437 had at that code.
        set[common::mazowia::lowerLetters[i]] = polishLower[i];
        set[common::mazowia::upperLetters[i]] = polishUpper[i];
    }
    return set;
}
constexpr std::array<char16_t, 256> screenSet = buildScreenSet();

// (Unicode, code) sorted by Unicode; code 0 is left out so a blank types 20h.
constexpr std::array<std::pair<char16_t, uint8_t>, 255> buildReverse() {
    std::array<std::pair<char16_t, uint8_t>, 255> pairs{};
    // Code 1 goes to slot 0 and code 255 to slot 254; c is an int because a uint8_t could not
    // reach 256 to end the loop.
    for (int c = 1; c < 256; ++c) pairs[c - 1] = {screenSet[c], uint8_t(c)};
    // Pairs order by Unicode first and code second, as the lower_bound in codeOfGlyph requires.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
constexpr auto reverseSet = buildReverse();

}  // namespace

char32_t glyphOf(uint8_t code) { return screenSet[code]; }

int codeOfGlyph(char32_t glyph) {
    if (glyph > 0xFFFF) return -1;
    // Stored codes start at 1, so a key with code 0 sorts just before any pair of the same glyph:
    // for 'A' the key (41h, 0) lands on (41h, 41h).
    auto it = std::lower_bound(reverseSet.begin(), reverseSet.end(), std::pair<char16_t, uint8_t>(char16_t(glyph), 0));
    // An absent glyph lands on the next larger one or on the end, hence the comparison. Control
    // characters such as U+000A give -1, since codes 1 to 1Fh stand for pictures.
    if (it == reverseSet.end() || it->first != glyph) return -1;
    return it->second;
}

char asciiFallbackOf(uint8_t code) {
    if (code >= 0x20 && code < 0x7F) return char(code);
    char32_t g = screenSet[code];
    if (g == 0x2500 || g == 0x2550) return '-';
    if (g == 0x2502 || g == 0x2551) return '|';
    // Corners and junctions. The straight lines lie in this range too, so they must be tested
    // first: C9h is U+2554 and gives '+', while CDh is U+2550 and has already given '-'.
    if (g >= 0x2500 && g < 0x2580) return '+';
    // Shades and solid blocks, such as DBh (U+2588).
    if (g >= 0x2580 && g < 0x25A0) return '#';
    if (g == 0x25A0) return '#';
    if (g == 0x25B2 || g == 0x2191) return '^';
    if (g == 0x25BC || g == 0x2193) return 'v';
    if (g == 0x25BA || g == 0x2192) return '>';
    if (g == 0x25C4 || g == 0x2190) return '<';
    // Code 0 is shown as a space and FFh is the no-break space, so both stay blank instead of
    // becoming '?'.
    if (code == 0 || code == 0xFF) return ' ';
    return '?';
}

}  // namespace tui
