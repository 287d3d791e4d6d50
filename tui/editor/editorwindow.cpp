/*
 * Joins a file editor, two standard scroll bars and an indicator in one window, whose title and
 * closing depend on whether the editor is the clipboard.
 */
#include "tui/editor/editorwindow.h"

#include "tui/keys.h"
#include "tui/scrollbar.h"

namespace tui {

EditorWindowTexts& editorWindowTexts() {
    static EditorWindowTexts texts;
    return texts;
}

EditorWindow::EditorWindow(const Rect& bounds, const std::string& fileName, int number)
    : Window(bounds, "", number) {
    options |= ofTileable;
    ScrollBar* h = standardScrollBar(false);
    ScrollBar* v = standardScrollBar(true);
    // Columns 2 to 15 of the bottom row, as the right edge of a Rect is exclusive.
    indicator_ = new Indicator(Rect(2, size_.y - 1, 16, size_.y));
    insert(indicator_);
    editor_ = new FileEditor(extent().grown(-1, -1), h, v, indicator_, fileName);
    insert(editor_);
    editor_->select();
}

std::string EditorWindow::getTitle(int maxWidth) const {
    // The clipboard goes before the empty-name test, which would otherwise title a nameless one as
    // untitled.
    std::string title = editor_->isClipboard()      ? editorWindowTexts().clipboard
                        : editor_->fileName().empty() ? editorWindowTexts().untitled
                                                      : editor_->fileName();
    // a long path keeps its end
    if (maxWidth > 0 && static_cast<int>(title.size()) > maxWidth) title = title.substr(title.size() - maxWidth);
    // With maxWidth 20, a path of 50 characters has lost its first 30 by now; a width of zero or
    // less leaves it whole.
    return title;
}

void EditorWindow::close() {
    if (editor_->isClipboard()) hide();
    else Window::close();
}

}  // namespace tui
