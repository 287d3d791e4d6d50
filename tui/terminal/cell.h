// Screen cells and the line buffers views draw with.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tui {

// ch: 8-bit code of the screen's character set; attr: background high
// nibble, foreground low nibble (the 16 PC colours).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    friend bool operator==(Cell, Cell) = default;
};

// A row of cells; every write clips to the buffer.
class DrawBuffer {
public:
    explicit DrawBuffer(int width = 0) : cells_(width > 0 ? width : 0) {}
    int width() const { return int(cells_.size()); }
    Cell* data() { return cells_.data(); }
    const Cell* data() const { return cells_.data(); }
    Cell& operator[](int i) { return cells_[i]; }

    void fill(int x, int count, uint8_t ch, uint8_t attr);
    // Writes text; returns the number of cells written.
    int putText(int x, std::string_view text, uint8_t attr);
    // Text with ~hot~ parts in hotAttr, the tildes not shown.
    int putHotText(int x, std::string_view text, uint8_t attr, uint8_t hotAttr);

private:
    std::vector<Cell> cells_;
};

// Width of a caption without its tildes; its hot letter (upper-cased, 0 if none).
int hotTextWidth(std::string_view text);
char hotLetter(std::string_view text);

}  // namespace tui
