#include "editor/filedialogs.h"

#include "tui/keys.h"

namespace kcedit {

// Waiting for the framework's file dialogs.
uint16_t runOpenDialog(std::string&) { return tui::cmCancel; }
uint16_t runSaveAsDialog(std::string&) { return tui::cmCancel; }
uint16_t runChangeDirDialog() { return tui::cmCancel; }

}  // namespace kcedit
