// The menu bar and the status line of the editor.
#pragma once
#include <vector>

#include "tui/app/menu_bar.h"
#include "tui/app/status_line.h"

namespace kcedit {

std::vector<tui::MenuItem> menuBarMenus();
std::vector<tui::StatusDef> statusLineDefs();

}  // namespace kcedit
