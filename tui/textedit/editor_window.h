// The editor window: a file editor with both scroll bars and the line:column
// indicator in a framed window titled by its file's full name.
#pragma once
#include <string>

#include "tui/controls/window.h"
#include "tui/textedit/file_editor.h"

namespace tui {

struct EditorWindowTexts {
    std::string untitled = "Untitled";
    std::string clipboard = "Clipboard";
};
EditorWindowTexts& editorWindowTexts();

class EditorWindow : public Window {
public:
    EditorWindow(const Rect& bounds, const std::string& fileName, int number = wnNoNumber);

    FileEditor* editor() const { return editor_; }
    Indicator* indicator() const { return indicator_; }
    std::string getTitle(int maxWidth) const override;
    // The clipboard's window only hides.
    void close() override;

private:
    FileEditor* editor_;
    Indicator* indicator_;
};

}  // namespace tui
