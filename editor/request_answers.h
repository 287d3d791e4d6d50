// The editors' messages and dialogs, in the editor's language.
#pragma once
#include <cstdint>

#include "tui/editor/editor_requests.h"

namespace kcedit {

// Answers one request of an editor (the codes of tui::EditorRequest) with the
// command that ended its message box or dialog.
uint16_t editorDialog(int request, tui::EditorRequestInfo& info);

}  // namespace kcedit
