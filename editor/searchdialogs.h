// The find and replace dialogs of the editors (their texts stay English).
#pragma once
#include <cstdint>

#include "tui/editor/editordialog.h"

namespace kcedit {

// Run modally on the desktop; the search data is updated unless cancelled.
uint16_t runFindDialog(tui::SearchData& search);
uint16_t runReplaceDialog(tui::SearchData& search);

}  // namespace kcedit
