/*
 * Carries out the BIOS screen calls on emulated video memory, with the mode, cursor and cursor
 * shape kept in the BIOS data area and read back from there. teletype and scroll copy the text
 * page to host memory, change it and write it back, while cells and pixels are poked in place.
 * written_ holds the text page as setMode, teletype or writeCells left it; noticeDirectWrites
 * compares memory with it and engages the screen on a difference. Once engaged, the comparison
 * stops until reset.
 */
#include "runner/bios/video.h"

#include <algorithm>
#include <cstring>

#include "runner/machine/memory_map.h"

namespace runner {

namespace {

constexpr uint8_t blankAttribute = 0x07;
constexpr size_t pageBytes = textColumns * textRows * 2;
constexpr uint32_t textBase = linearOf(textSegment, 0);
constexpr uint32_t graphicsBase = linearOf(graphicsSegment, 0);

struct ModeInfo {
  uint8_t mode;
  uint8_t columns;
  bool graphics;
};

// The modes shown; any other is kept as text mode 3.
constexpr ModeInfo modes[] = {
    {0x00, 40, false}, {0x01, 40, false}, {0x02, 80, false}, {0x03, 80, false}, {0x07, 80, false},
    {0x04, 40, true},  {0x05, 40, true},  {0x06, 80, true},  {0x13, 40, true},
};

const ModeInfo* findMode(uint8_t mode) {
  for (const auto& m : modes)
    if (m.mode == mode) return &m;
  return nullptr;
}

using Page = std::vector<uint8_t>;  // the text page's bytes, worked on in host memory

size_t cellOffset(int row, int column) { return (row * textColumns + column) * 2u; }

// Moves the rows of a window by lines, up when positive and down when negative, and blanks the
// rows that come free. The corners are clamped first, so a window starting below row 24 ends up
// with top past bottom and nothing is done.
void scrollPage(Page& page, int lines, uint8_t attribute, TextWindow w) {
  w.bottom = std::min<uint8_t>(w.bottom, textRows - 1);
  w.right = std::min<uint8_t>(w.right, textColumns - 1);
  if (w.top > w.bottom || w.left > w.right) return;
  const int height = w.bottom - w.top + 1;
  if (lines == 0 || lines >= height || -lines >= height) lines = height;
  auto cell = [&](int row, int column) { return page.data() + cellOffset(row, column); };
  const bool up = lines > 0;
  const int count = up ? lines : -lines;
  for (int i = 0; i < height; ++i) {
    const int row = up ? w.top + i : w.bottom - i;
    const int from = up ? row + count : row - count;
    for (int column = w.left; column <= w.right; ++column) {
      uint8_t* to = cell(row, column);
      if (i + count < height) {
        std::memcpy(to, cell(from, column), 2);
      } else {
        to[0] = ' ';
        to[1] = attribute;
      }
    }
  }
}

void advanceLine(Page& page, uint8_t& row) {
  if (row + 1 < textRows) {
    ++row;
    return;
  }
  // On the last row the cursor stays and the page moves up instead; the new line takes the
  // attribute of the bottom row's first cell, and {} is the whole page.
  scrollPage(page, 1, page[cellOffset(row, 0) + 1], {});
}

}  // namespace

void Video::reset() {
  setMode(0x03);
  engaged_ = false;
}

bool Video::setMode(uint8_t mode) {
  // Bit 7 asks to keep video memory, so it is masked off for the lookup and tested separately
  // below.
  const ModeInfo* info = findMode(mode & 0x7F);
  if (!info) info = findMode(0x03);
  cpu_.poke(bdaAddress(bda::videoMode), info->mode);
  cpu_.pokeWord(bdaAddress(bda::columns), info->columns);
  cpu_.pokeWord(bdaAddress(bda::pageSize), 4096);
  cpu_.pokeWord(bdaAddress(bda::pageStart), 0);
  cpu_.poke(bdaAddress(bda::activePage), 0);
  cpu_.poke(bdaAddress(bda::lastRow), textRows - 1);
  cpu_.pokeWord(bdaAddress(bda::cursorShape), 0x0607);
  if (!(mode & 0x80)) {
    std::vector<uint8_t> blank(0x10000, 0);
    cpu_.write(graphicsBase, blank.data(), blank.size());
    cpu_.write(textBase, blank.data(), 0x8000);
    // Zero bytes would leave black-on-black cells, so text modes get spaces in attribute 07h; 0
    // lines clears the window.
    if (!info->graphics) scroll(0, blankAttribute, {});
  }
  setCursor(0, 0);
  // Without this the cleared page would look like a direct write by the program.
  rememberText();
  return findMode(mode & 0x7F) != nullptr;
}

uint8_t Video::mode() const { return cpu_.peek(bdaAddress(bda::videoMode)); }

bool Video::graphics() const {
  const ModeInfo* info = findMode(mode());
  return info && info->graphics;
}

uint32_t Video::cellAddress(uint8_t row, uint8_t column) const { return textBase + cellOffset(row, column); }

uint8_t Video::cursorColumn() const { return cpu_.peek(bdaAddress(bda::cursorPositions)); }
uint8_t Video::cursorRow() const { return cpu_.peek(bdaAddress(bda::cursorPositions + 1)); }

bool Video::cursorShown() const {
  uint16_t shape = cpu_.peekWord(bdaAddress(bda::cursorShape));
  // 0607h gives start 6 and end 7, a shown cursor; 2000h has bit 5 set and hides it.
  uint8_t start = shape >> 8, end = shape & 0x1F;
  return !(start & 0x20) && (start & 0x1F) <= end;
}

void Video::setCursor(uint8_t row, uint8_t column) {
  cpu_.pokeWord(bdaAddress(bda::cursorPositions), static_cast<uint16_t>(row << 8 | column));
}

// BEL, BS, CR and LF act; every other byte is drawn with the attribute
// already in its cell. The page is worked on in host memory and written back once.
void Video::teletype(std::string_view text) {
  if (graphics()) return;
  Page page(pageBytes);
  cpu_.read(textBase, page.data(), pageBytes);
  // The stored cursor may lie off the page; clamping keeps cellOffset within it.
  uint8_t row = std::min<uint8_t>(cursorRow(), textRows - 1),
          column = std::min<uint8_t>(cursorColumn(), textColumns - 1);
  for (char byte : text) {
    const uint8_t c = static_cast<uint8_t>(byte);
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      advanceLine(page, row);
    } else if (c == '\b') {
      if (column > 0) --column;
    } else if (c != '\a') {
      page[cellOffset(row, column)] = c;
      // The line wraps as soon as column 79 is drawn, so a character in the bottom right corner
      // scrolls the page.
      if (++column == textColumns) {
        column = 0;
        advanceLine(page, row);
      }
    }
  }
  cpu_.write(textBase, page.data(), pageBytes);
  setCursor(row, column);
  written_ = std::move(page);
}

void Video::scroll(int lines, uint8_t attribute, TextWindow window) {
  Page page(pageBytes);
  cpu_.read(textBase, page.data(), page.size());
  scrollPage(page, lines, attribute, window);
  cpu_.write(textBase, page.data(), page.size());
}

void Video::writeCells(uint8_t character, uint8_t attribute, uint16_t count, bool withAttribute) {
  // The run goes on across row ends and stops at the end of the page; the cursor stays put. 100
  // cells from the top left fill row 0 and 20 cells of row 1.
  uint32_t address = cellAddress(cursorRow() % textRows, cursorColumn() % textColumns);
  for (uint16_t i = 0; i < count && address < textBase + pageBytes; ++i, address += 2) {
    cpu_.poke(address, character);
    if (withAttribute) cpu_.poke(address + 1, attribute);
  }
  rememberText();
}

uint16_t Video::readCell() const {
  return cpu_.peekWord(cellAddress(cursorRow() % textRows, cursorColumn() % textColumns));
}

// Mode 13h: a byte a pixel. CGA: two banks of even and odd lines, 2 bits a
// pixel in 04h/05h, 1 bit in 06h.
std::optional<CgaPixel> Video::cgaPixel(uint16_t x, uint16_t y) const {
  const bool wide = mode() == 0x06;
  if (x >= (wide ? 640 : 320) || y >= 200) return std::nullopt;
  // In mode 04h, x 5 and y 3 give bank 2000h, plus 80 for the second line of that bank, plus byte
  // 1: offset 2051h, shift 4, mask 30h.
  const uint32_t address = textBase + (y & 1) * 0x2000u + (y >> 1) * 80u + (wide ? x / 8 : x / 4);
  const int bits = wide ? 1 : 2, shift = wide ? 7 - x % 8 : (3 - x % 4) * 2;
  return CgaPixel{address, shift, static_cast<uint8_t>(((1 << bits) - 1) << shift)};
}

void Video::putPixel(uint16_t x, uint16_t y, uint8_t colour) {
  if (mode() == 0x13) {
    if (x < 320 && y < 200) cpu_.poke(graphicsBase + y * 320u + x, colour);
    return;
  }
  const std::optional<CgaPixel> p = cgaPixel(x, y);
  if (!p) return;
  const uint8_t bits = static_cast<uint8_t>((colour << p->shift) & p->mask);
  uint8_t value = cpu_.peek(p->address);
  // Bit 7 of the colour XORs the pixel, so drawing twice restores it: colour 83h over a 2-bit
  // pixel of 1 gives 2.
  value = static_cast<uint8_t>(colour & 0x80 ? value ^ bits : (value & ~p->mask) | bits);
  cpu_.poke(p->address, value);
}

uint8_t Video::pixel(uint16_t x, uint16_t y) const {
  if (mode() == 0x13) return x < 320 && y < 200 ? cpu_.peek(graphicsBase + y * 320u + x) : 0;
  const std::optional<CgaPixel> p = cgaPixel(x, y);
  return p ? static_cast<uint8_t>((cpu_.peek(p->address) & p->mask) >> p->shift) : 0;
}

std::vector<uint16_t> Video::textPage() const {
  std::vector<uint16_t> cells(textColumns * textRows);
  cpu_.read(textBase, cells.data(), pageBytes);
  return cells;
}

void Video::rememberText() {
  written_.resize(pageBytes);
  cpu_.read(textBase, written_.data(), pageBytes);
}

void Video::noticeDirectWrites() {
  if (engaged_ || !screen_) return;
  std::vector<uint8_t> now(pageBytes);
  cpu_.read(textBase, now.data(), pageBytes);
  if (now != written_) engage();
}

void Video::engage() {
  if (engaged_) return;
  engaged_ = true;
  if (screen_) screen_->engage();
}

}  // namespace runner
