// The program's own screen as cells of the debugger's terminal: the 80x25
// text page from the top left, or a graphics mode in half blocks (two
// pixels a cell) in the nearest of the 16 text colours.
#pragma once
#include <vector>

#include "runner/bios/video.h"
#include "tui/terminal/cell.h"
#include "tui/terminal/geometry.h"

namespace kcdbg {

// size.x * size.y cells, row by row; what the page does not cover is blank.
std::vector<tui::Cell> userScreenCells(const runner::Video& video, tui::Point size);

}  // namespace kcdbg
