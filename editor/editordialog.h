// The editors' messages and dialogs, in the editor's language.
#pragma once
#include <cstdint>

#include "tui/editor/editordialog.h"
#include "tui/geometry.h"

namespace kcedit {

// Answers one request of an editor (the codes of tui::EditorRequest) with the
// command that ended its message box or dialog.
uint16_t editorDialog(int request, tui::EditorRequestInfo& info);

// Where the replace question goes: near the top, or lower down when the
// occurrence (screen row cursorY) would be hidden under it.
tui::Rect replacePromptBounds(tui::Point desktopSize, int desktopTop, int cursorY);

}  // namespace kcedit
