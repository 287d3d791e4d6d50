/*
 * Turns characters into key codes and Alt codes back into characters. Letters use one table in
 * both directions, so altCharOf undoes altCodeOf, except that a lower-case letter comes back as
 * upper case.
 */
#include "tui/terminal/keys.h"

#include <cctype>

namespace tui {

namespace {

// PC keyboard scan codes of the letters A-Z and the digits 1-9, 0.
constexpr uint8_t letterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
constexpr uint8_t digitScanCodes[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
// Alt+digit has codes of its own: Alt+1 is 0x78 ... Alt+9 0x80, Alt+0 0x81.
constexpr uint8_t altDigitScanCode(int digit) { return digit == 0 ? 0x81 : uint8_t(0x77 + digit); }

}  // namespace

uint8_t scanCodeOf(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Both cases share an entry. The bound keeps letters a locale adds above 0x7F from indexing
    // outside the table.
    if (std::isalpha(u) && u < 0x80) return letterScanCodes[std::toupper(u) - 'A'];
    if (u >= '0' && u <= '9') return digitScanCodes[u - '0'];
    if (u == ' ') return 0x39;
    return 0;
}

uint16_t altCodeOf(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Digits go first: '1' must give 0x7800, while its plain scan code would give 0x0200, which is
    // kbAltSpace.
    if (u >= '0' && u <= '9') return uint16_t(altDigitScanCode(u - '0') << 8);
    uint8_t scan = scanCodeOf(c);
    if (scan == 0 || c == ' ') return kbNoKey;
    return uint16_t(scan << 8);
}

char altCharOf(uint16_t keyCode) {
    // Ctrl+A (0x1E01) shares its scan code with Alt+A (0x1E00); only the low byte tells them
    // apart.
    if (keyCode & 0xFF) return 0;
    uint8_t scan = keyCode >> 8;
    for (int i = 0; i < 26; ++i)
        if (letterScanCodes[i] == scan) return char('A' + i);
    for (int d = 0; d <= 9; ++d)
        if (altDigitScanCode(d) == scan) return char('0' + d);
    return 0;
}

uint16_t charKeyCode(uint8_t ch) { return uint16_t((scanCodeOf(char(ch)) << 8) | ch); }

}  // namespace tui
