/*
 * Turns frames of coloured cells into escape sequences, reducing true colours to what the
 * terminal's depth allows. paint compares each frame with the one it kept from the call before and
 * writes only the differences, so its output must reach the terminal complete and in order; after
 * other output, invalidate forces a whole frame. lines writes a frame without reading or changing
 * that kept state.
 */
#include "tui/terminal/ansi_painter.h"

#include <cstdio>
#include <cstring>

namespace tui {

namespace {

// The 16 colours as the terminal's basic palette numbers them (SGR 30-37, 90-97).
constexpr Rgb basicColours[16] = {
    // clang-format off
    {0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},   {0, 0, 238},     {205, 0, 205},
    {0, 205, 205},   {229, 229, 229}, {127, 127, 127}, {255, 0, 0},   {0, 255, 0},     {255, 255, 0},
    {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    // clang-format on
};

// Squared distance is enough for comparing and saves the root; its largest value, 195075, fits an
// int.
int distance(Rgb a, Rgb b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

int nearestBasic(Rgb c) {
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (distance(c, basicColours[i]) < distance(c, basicColours[best])) best = i;
    return best;
}

// The 6x6x6 cube of the 256 colours (16-231) and its grey ramp (232-255).
int nearestCube(Rgb c) {
    // The cube's levels are 0, 95, 135, 175, 215 and 255, unevenly spaced, hence the separate
    // limits for the first two. (255, 135, 0) gives levels 5, 2, 0 and so 16 + 180 + 12 = 208.
    auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    int r = level(c.r), g = level(c.g), b = level(c.b);
    int cube = 16 + 36 * r + 6 * g + b;
    auto value = [](int l) { return l == 0 ? 0 : 55 + 40 * l; };
    Rgb cubeColour{uint8_t(value(r)), uint8_t(value(g)), uint8_t(value(b))};
    int grey = (c.r + c.g + c.b) / 3;
    // Capped at 23, the last grey. (128, 128, 128) gives step 12, exactly grey 128, which beats
    // the cube's 135, so the result is 244.
    int step = grey > 238 ? 23 : grey < 8 ? 0 : (grey - 8) / 10;
    uint8_t greyValue = uint8_t(8 + 10 * step);
    return distance(c, {greyValue, greyValue, greyValue}) < distance(c, cubeColour) ? 232 + step : cube;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        // Three bytes of 4, 6 and 6 bits: U+2500 becomes E2 94 80.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

ColourDepth colourDepthOf(const char* colorterm, const char* term) {
    // Either pointer may be null. COLORTERM is asked first, so "truecolor" wins even when TERM is
    // "xterm-256color".
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::direct;
    if (term && std::strstr(term, "256")) return ColourDepth::cube256;
    return ColourDepth::basic16;
}

std::string AnsiPainter::colours(const PaintCell& cell) const {
    char text[64];
    const Rgb f = cell.foreground, b = cell.background;
    switch (depth_) {
    case ColourDepth::direct:
        std::snprintf(text, sizeof text, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", f.r, f.g, f.b, b.r, b.g, b.b);
        break;
    case ColourDepth::cube256:
        std::snprintf(text, sizeof text, "\x1b[38;5;%d;48;5;%dm", nearestCube(f), nearestCube(b));
        break;
    case ColourDepth::basic16: {
        int fi = nearestBasic(f), bi = nearestBasic(b);
        // The bright half has its own codes: colour 9 is 91 as foreground and 101 as background.
        std::snprintf(text, sizeof text, "\x1b[%d;%dm", fi < 8 ? 30 + fi : 90 + fi - 8,
                      bi < 8 ? 40 + bi : 100 + bi - 8);
        break;
    }
    }
    return text;
}

// Runs of changed cells, each started by a cursor move; colours only when they change.
std::string AnsiPainter::paint(const std::vector<PaintCell>& frame, Point size, Point cursor, bool cursorShown) {
    // The size is compared as well as the count: 80 by 25 and 100 by 20 both have 2000 cells but
    // different rows.
    const bool whole = last_.size() != frame.size() || !(lastSize_ == size);
    // A whole frame starts on a clear screen: nothing of a larger one stays beside it.
    std::string out = whole ? "\x1b[0m\x1b[2J" : "";
    // Kept across rows and skipped cells, since the terminal keeps its colour when the cursor
    // moves; null at the start, so the first cell written sets it.
    const PaintCell* colour = nullptr;
    for (int y = 0; y < size.y; ++y) {
        bool placed = false;
        for (int x = 0; x < size.x; ++x) {
            const PaintCell& cell = frame[size_t(y) * size.x + x];
            if (!whole && last_[size_t(y) * size.x + x] == cell) {
                // The terminal's cursor does not pass over a skipped cell, so the next changed one
                // needs a move of its own. Positions in the sequence count from 1.
                placed = false;
                continue;
            }
            if (!placed) out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
            placed = true;
            if (!colour || colour->foreground != cell.foreground || colour->background != cell.background)
                out += colours(cell);
            colour = &cell;
            appendUtf8(out, cell.glyph);
        }
    }
    if (cursorShown)
        out += "\x1b[" + std::to_string(cursor.y + 1) + ";" + std::to_string(cursor.x + 1) + "H\x1b[?25h";
    else
        out += "\x1b[?25l";
    last_ = frame;
    lastSize_ = size;
    return out;
}

std::string AnsiPainter::lines(const std::vector<PaintCell>& frame, Point size) const {
    std::string out;
    for (int y = 0; y < size.y; ++y) {
        // Starts anew in each row because the reset at the end of the row before dropped the
        // colours.
        const PaintCell* colour = nullptr;
        for (int x = 0; x < size.x; ++x) {
            const PaintCell& cell = frame[size_t(y) * size.x + x];
            if (!colour || colour->foreground != cell.foreground || colour->background != cell.background)
                out += colours(cell);
            colour = &cell;
            appendUtf8(out, cell.glyph);
        }
        out += "\x1b[0m\r\n";
    }
    return out;
}

}  // namespace tui
