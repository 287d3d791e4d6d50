// Puts the editor's Polish texts into the framework's standard parts:
// message boxes, file and directory dialogs, the shell, window titles.
#pragma once

namespace kcedit {

void installPolishTexts();

}  // namespace kcedit
