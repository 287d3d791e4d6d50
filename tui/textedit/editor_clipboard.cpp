/*
 * Cut, copy and paste exchange text with one designated editor whose whole text is the clipboard's
 * content. Copying replaces that text and pasting inserts it over the selection. These three do
 * nothing without a designated editor, or when invoked in that editor itself.
 */
#include "tui/textedit/editor.h"
#include "tui/views/host.h"

namespace tui {

namespace {

// Each program designates its own clipboard editor.
struct ClipboardEditor {
    Editor* editor = nullptr;
};

}  // namespace

Editor* clipboard() { return Host::currentState<ClipboardEditor>().editor; }
void setClipboard(Editor* editor) { Host::currentState<ClipboardEditor>().editor = editor; }

bool Editor::isClipboard() const { return clipboard() == this; }

void Editor::copy() {
    Editor* board = clipboard();
    if (!model_.hasSelection() || !board || board == this) return;
    if (!board->setText(model_.selectedText())) reportNoMemory();
    updateCommands();
}

void Editor::cut() {
    Editor* board = clipboard();
    if (!model_.hasSelection() || !board || board == this) return;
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
    Editor* board = clipboard();
    if (!board || board == this) return;
    if (!model_.insertText(board->text())) reportNoMemory();
    // The cursor now stands behind the inserted text, which may lie outside the visible part.
    trackCursor();
    afterChange();
}

}  // namespace tui
