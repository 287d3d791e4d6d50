/*
 * Builds a window around a file editor, with the indicator and a scroll bar sharing its bottom
 * edge. Both bars and the indicator are created first, because the editor's constructor takes
 * them. The title and the effect of closing depend on whether the editor is the clipboard.
 */
#include "tui/textedit/editor_window.h"

#include <algorithm>

#include "tui/controls/scroll_bar.h"
#include "tui/terminal/keys.h"

namespace tui {

EditorWindowTexts& editorWindowTexts() {
    static EditorWindowTexts texts;
    return texts;
}

EditorWindow::EditorWindow(const Rect& bounds, const std::string& fileName, int number) : Window(bounds, "", number) {
    options |= ofTileable;
    // the indicator takes the left part of the bottom edge, the scroll bar the rest
    auto* h = new ScrollBar(Rect(18, size_.y - 1, std::max(19, size_.x - 2), size_.y));
    h->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    insert(h);
    ScrollBar* v = standardScrollBar(true);
    indicator_ = new Indicator(Rect(2, size_.y - 1, 16, size_.y));
    insert(indicator_);
    // One cell smaller on each side, which leaves the frame visible.
    editor_ = new FileEditor(extent().grown(-1, -1), h, v, indicator_, fileName);
    insert(editor_);
    editor_->select();
}

std::string EditorWindow::getTitle(int maxWidth) const {
    std::string title = editor_->isClipboard()        ? editorWindowTexts().clipboard
                        : editor_->fileName().empty() ? editorWindowTexts().untitled
                                                      : editor_->fileName();
    if (static_cast<int>(title.size()) <= maxWidth) return title;
    // No room for dots and text here, so the title's beginning is cut to fit; a negative width
    // gives an empty title.
    if (maxWidth <= 3) return title.substr(0, static_cast<std::size_t>(std::max(0, maxWidth)));
    // a long path keeps its end
    return "..." + title.substr(title.size() - static_cast<std::size_t>(maxWidth - 3));
}

void EditorWindow::close() {
    // Hiding keeps the clipboard editor and its text available to the other editors.
    if (editor_->isClipboard())
        hide();
    else
        Window::close();
}

}  // namespace tui
