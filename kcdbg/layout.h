// Where the debugger's windows stand on a desktop of a given size: the
// source top left, the registers beside it, the variables and the code
// below. A larger terminal gives the source and the variables the room.
#pragma once
#include "tui/terminal/geometry.h"

namespace kcdbg {

struct WindowPlaces {
  tui::Rect source, registers, variables, code;
};

WindowPlaces placesFor(tui::Point desktop);

}  // namespace kcdbg
