// The debugger's menu bar and status line, as tables. Its keys are on
// purpose unlike the editor's: F9 runs, F10 opens the menu, Alt+X quits.
#pragma once
#include <vector>

#include "tui/app/menu_bar.h"
#include "tui/app/status_line.h"

namespace kcdbg {

std::vector<tui::MenuItem> menuBarMenus();
std::vector<tui::StatusDef> statusLineDefs();

}  // namespace kcdbg
