/*
 * Replaces the message boxes' titles and button labels and the editor windows' names, each as a
 * whole table.
 */
#include "editor/polishtexts.h"

#include "tui/editor/editorwindow.h"
#include "tui/msgbox.h"

namespace kcedit {

void installPolishTexts() {
    tui::messageBoxTexts() = {
        {"Uwaga", "Blad", "Informacja", "Potwierdz"},
        {"~T~ak", "~N~ie", "O~K~", "Anuluj"},
    };
    tui::editorWindowTexts() = {"Untitled", "Clipboard"};
}

}  // namespace kcedit
