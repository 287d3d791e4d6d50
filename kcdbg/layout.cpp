#include "kcdbg/layout.h"

#include <algorithm>

namespace kcdbg {

namespace {

constexpr int registersWidth = 20;  // 16 columns of registers inside the frame
constexpr int registersHeight = 14;
constexpr int codeWidth = 36;    // marker, offset, five bytes and a short instruction
constexpr int lowerMinimum = 7;  // the rows the variables and code take at least

}  // namespace

// At 80x23: source 60x14, registers 20x14; variables 44x9 and code 36x9
// under them. Wider: the source and the variables grow; taller: the lower
// row takes up to a third.
WindowPlaces placesFor(tui::Point desktop) {
  const int width = std::max(desktop.x, registersWidth + 10), height = std::max(desktop.y, lowerMinimum + 6);
  const int upper = std::clamp(height * 2 / 3, registersHeight, height - lowerMinimum);
  const int split = width - std::min(codeWidth, width / 2);
  return {
      {0, 0, width - registersWidth, upper},
      {width - registersWidth, 0, width, upper},
      {0, upper, split, height},
      {split, upper, width, height},
  };
}

}  // namespace kcdbg
