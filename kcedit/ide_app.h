// The editor application: menus, status line, editor windows, the compile
// command and the ASCII chart.
#pragma once
#include <memory>
#include <string>

#include "kcedit/compiler_run.h"
#include "tui/app/program.h"

namespace tui {
class EditorWindow;
}

namespace kcedit {

// The file the compile command hands to kc: the name given to the most
// recent openEditorWindow.
extern std::string compileTarget;
// The hidden window whose editor is the clipboard, or null.
extern tui::EditorWindow* clipboardWindow;

class IdeApp : public tui::Program {
public:
    explicit IdeApp(std::unique_ptr<tui::Terminal> terminal);
    ~IdeApp() override;

    void handleEvent(tui::Event& event) override;
    // Quitting asks each window in turn, front to back, showing the one asked.
    bool valid(uint16_t command) override;
    void reportOutOfMemory() override;
    virtual void runCompiler();
    // Where kc is looked for before PATH: this editor's own directory.
    std::string compilerDirectory = editorDirectory();
    virtual void showAsciiChart();
    // The framework's shell, and a message box when it cannot be started.
    void dosShell() override;

    tui::EditorWindow* openEditorWindow(const std::string& name, bool visible);
    void openFile();
    void newFile();
    void changeDirectory();
    void showAbout();
    // Saves every modified editor window that has a name, front to back,
    // up to the first that fails.
    void saveAll();
    // Closes every window on the desktop as closing one does, up to the
    // first that stays (Anuluj, or a save that failed).
    void closeAll();

protected:
    tui::MenuBar* buildMenuBar(const tui::Rect& screen) override;
    tui::StatusLine* buildStatusLine(const tui::Rect& screen) override;
};

}  // namespace kcedit
