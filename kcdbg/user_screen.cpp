/*
 * Turns the program's video state into a grid of terminal cells of the asked size. The grid starts
 * blank, then either the text page is copied into its top left corner or a graphics picture is
 * fitted to the whole of it, two pixels to a cell. Nothing is kept between calls.
 */
#include "kcdbg/user_screen.h"

#include "runner/host/palette.h"
#include "runner/host/terminal_screen.h"
#include "runner/machine/memory_map.h"

namespace kcdbg {

namespace {

// The foreground colours the upper half of the cell and the background the lower, which gives two
// pixels a cell.
constexpr uint8_t upperHalfBlock = 0xDF;  // of the screen's character set
constexpr uint8_t blinkBit = 0x80;        // the terminal shows no blinking: the bright background stays off

// The squared distance: enough to compare by, so no root is taken.
int distance(tui::Rgb a, tui::Rgb b) {
  const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

void textPage(const runner::Video& video, tui::Point size, std::vector<tui::Cell>& cells) {
  const std::vector<uint16_t> page = video.textPage();
  // Stops at the smaller of page and terminal; cells beyond the page keep their blank.
  for (int y = 0; y < size.y && y < runner::textRows; ++y)
    for (int x = 0; x < size.x && x < runner::textColumns; ++x) {
      const uint16_t c = page[y * runner::textColumns + x];
      const uint8_t code = c & 0xFF;
      // The low byte is the character, the high byte the attribute: 0x9F41 gives 'A' in 0x1F. Code
      // 0 becomes a space.
      cells[size_t(y) * size.x + x] = {code == 0 ? uint8_t(' ') : code, uint8_t((c >> 8) & ~blinkBit)};
    }
}

// The text colour (0-15) nearest to a graphics mode's pixel.
uint8_t nearestTextColour(const runner::Video& video, uint16_t x, uint16_t y) {
  const tui::Rgb wanted = runner::pixelColour(video, x, y);
  uint8_t best = 0;
  // Only a strictly nearer colour replaces the best, so on a tie the lower number stays.
  for (uint8_t i = 1; i < 16; ++i)
    if (distance(runner::textColour(i), wanted) < distance(runner::textColour(best), wanted)) best = i;
  return best;
}

void graphicsPage(const runner::Video& video, tui::Point size, std::vector<tui::Cell>& cells) {
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const runner::CellPixels p = runner::cellPixels(video, size, {x, y});
      const uint8_t top = nearestTextColour(video, p.x, p.top), bottom = nearestTextColour(video, p.x, p.bottom);
      // Bottom colour 1 under top colour 14 gives attribute 0x1E.
      cells[size_t(y) * size.x + x] = {upperHalfBlock, uint8_t(bottom << 4 | top)};
    }
}

}  // namespace

std::vector<tui::Cell> userScreenCells(const runner::Video& video, tui::Point size) {
  std::vector<tui::Cell> cells(size_t(size.x) * size.y, tui::Cell{' ', 0x07});
  if (video.graphics())
    graphicsPage(video, size, cells);
  else
    textPage(video, size, cells);
  return cells;
}

}  // namespace kcdbg
