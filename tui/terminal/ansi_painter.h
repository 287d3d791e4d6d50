// Cells in true colour written as ANSI sequences, only what changed since
// the last frame, in the colours the terminal has: 24-bit where COLORTERM
// says so, else the 256-colour cube, else the 16 basic colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tui/terminal/geometry.h"

namespace tui {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

struct PaintCell {
    char32_t glyph = U' ';
    Rgb foreground, background;
    friend bool operator==(const PaintCell&, const PaintCell&) = default;
};

enum class ColourDepth { direct, cube256, basic16 };

// A character as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// From COLORTERM and TERM.
ColourDepth colourDepthOf(const char* colorterm, const char* term);

class AnsiPainter {
public:
    explicit AnsiPainter(ColourDepth depth) : depth_(depth) {}

    // The bytes that bring the terminal from the last frame to this one
    // (width x height cells from the top left), the cursor placed after.
    std::string paint(const std::vector<PaintCell>& frame, Point size, Point cursor, bool cursorShown);
    // The next frame is written whole (after a resize or a clear).
    void invalidate() { last_.clear(); }
    // The frame as lines for the normal screen: colours, then a reset and CR LF.
    std::string lines(const std::vector<PaintCell>& frame, Point size) const;

private:
    std::string colours(const PaintCell& cell) const;

    ColourDepth depth_;
    std::vector<PaintCell> last_;
    Point lastSize_;
};

}  // namespace tui
