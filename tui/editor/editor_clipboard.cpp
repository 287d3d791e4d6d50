/*
 * Passes text between editors through one designated editor whose whole text is the clipboard:
 * copy replaces it, paste inserts it at the cursor or over the selection. Without such an editor,
 * or inside it, cut, copy and paste do nothing.
 */
#include "tui/editor/editor.h"

namespace tui {

namespace {
Editor* clipboardEditor = nullptr;
}  // namespace

Editor* clipboard() { return clipboardEditor; }
void setClipboard(Editor* editor) { clipboardEditor = editor; }

bool Editor::isClipboard() const { return clipboardEditor == this; }

void Editor::copy() {
    Editor* board = clipboardEditor;
    if (!model_.hasSelection() || !board || board == this) return;
    if (!board->setText(model_.selectedText())) reportNoMemory();
    // Filling an empty clipboard can make cmPaste available.
    updateCommands();
}

void Editor::cut() {
    if (!model_.hasSelection() || !clipboardEditor || clipboardEditor == this) return;
    copy();
    clear();
}

void Editor::clear() {
    if (!model_.hasSelection()) return;
    model_.deleteSelection();
    trackCursor();
    afterChange();
}

void Editor::paste() {
    Editor* board = clipboardEditor;
    if (!board || board == this) return;
    if (!model_.insertText(board->text())) reportNoMemory();
    trackCursor();
    afterChange();
}

}  // namespace tui
