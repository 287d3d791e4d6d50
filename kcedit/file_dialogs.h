// The file and directory dialogs as the editor uses them.
#pragma once
#include <cstdint>
#include <string>

namespace kcedit {

// The open dialog on "*.KCI"; name receives the chosen file's full name.
uint16_t runOpenDialog(std::string& name);
uint16_t runChangeDirDialog();

}  // namespace kcedit
