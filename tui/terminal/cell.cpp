/*
 * Writes characters into a row of cells, dropping what falls outside, and measures captions that
 * mark a hot letter with tildes.
 */
#include "tui/terminal/cell.h"

#include <cctype>

namespace tui {

void DrawBuffer::fill(int x, int count, uint8_t ch, uint8_t attr) {
    // The end stays x + count, so x -3 with count 5 fills cells 0 and 1.
    for (int i = x < 0 ? 0 : x; i < x + count && i < width(); ++i) cells_[i] = {ch, attr};
}

int DrawBuffer::putText(int x, std::string_view text, uint8_t attr) {
    int written = 0;
    for (unsigned char c : text) {
        if (x >= 0 && x < width()) cells_[x] = {c, attr};
        // Clipped characters count too: "abc" at -2 stores only the c, yet returns 3.
        ++x;
        ++written;
    }
    return written;
}

int DrawBuffer::putHotText(int x, std::string_view text, uint8_t attr, uint8_t hotAttr) {
    int written = 0;
    bool hot = false;
    for (unsigned char c : text) {
        if (c == '~') {
            hot = !hot;
            continue;
        }
        if (x >= 0 && x < width()) cells_[x] = {c, hot ? hotAttr : attr};
        ++x;
        ++written;
    }
    return written;
}

int hotTextWidth(std::string_view text) {
    int width = 0;
    for (char c : text) width += c != '~';
    return width;
}

char hotLetter(std::string_view text) {
    size_t at = text.find('~');
    // A tilde at the very end marks no letter.
    if (at == std::string_view::npos || at + 1 >= text.size()) return 0;
    return char(std::toupper(static_cast<unsigned char>(text[at + 1])));
}

}  // namespace tui
