/*
 * Connects the menu commands to the editor's windows, dialogs and child processes. The framework
 * sees an event first, and handleEvent deals with the commands it leaves over. Editor windows are
 * made by openEditorWindow, which also records the name that runCompiler later passes to kc.
 * Quitting and closing all windows share agreesToClose, so both bring a modified text to the front
 * before asking about it.
 */
#include "kcedit/ide_app.h"

#include <cstdlib>

#include "kcedit/ascii_chart_window.h"
#include "kcedit/commands.h"
#include "kcedit/compiler_run.h"
#include "kcedit/file_dialogs.h"
#include "kcedit/letters.h"
#include "kcedit/menus.h"
#include "kcedit/polish_texts.h"
#include "kcedit/texts.h"
#include "tui/app/created.h"
#include "tui/controls/message_box.h"
#include "tui/controls/polish_words.h"
#include "tui/stddlg/standard_requests.h"
#include "tui/textedit/editor_window.h"
#include "tui/textedit/file_text.h"

namespace kcedit {

using namespace tui;

// Set before the window is created, so an attempt that fails changes it too. It is empty after a
// new, unnamed window, and kc then gets no argument.
std::string compileTarget;
EditorWindow* clipboardWindow = nullptr;

namespace {

// The name the compile command is given for a window opened on `name`. A name
// too long for this system is refused by the window, and is not cut into the
// name of some other file either.
std::string targetFor(const std::string& name) { return name.size() <= maxPathLength ? name : std::string(); }

FileEditor* editorOf(Window* window) {
    // Windows of other types, such as the ASCII chart, give null here, and the callers test for
    // it.
    auto* editorWindow = dynamic_cast<EditorWindow*>(window);
    return editorWindow ? editorWindow->editor() : nullptr;
}

// A window with a question to ask before it closes comes to the front first,
// so the question stands over the text it is about.
bool agreesToClose(Desktop* desktop, Window* window, uint16_t command) {
    FileEditor* editor = editorOf(window);
    if (editor && editor->modified()) desktop->selectWindow(window);
    return window->valid(command);
}

}  // namespace

IdeApp::IdeApp(std::unique_ptr<Terminal> terminal) : Program(std::move(terminal)) {
    // named now, so that the dialogs keep it should it be removed later
    currentDirectory();
    // Texts and letters are set before init and before the first editor window is made, so nothing
    // built below starts with the framework's defaults.
    installPolishTexts();
    setEditorLetters(mazowiaLetterTable());
    init();
    shellMessage = texts::shellMessage;
    // No visible editor window is open yet for these commands to work on, so they start out
    // disabled.
    disableCommands({cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmSave, cmSaveAs, cmFind, cmReplace, cmSearchAgain});
    setEditorDialog(standardEditorDialog);
    // The clipboard is an ordinary editor in a hidden window. If the window cannot be made the
    // application goes on without one, and clipboardWindow stays null.
    clipboardWindow = openEditorWindow("", false);
    if (clipboardWindow) {
        setClipboard(clipboardWindow->editor());
        clipboardWindow->editor()->model().setUndoEnabled(false);
    }
}

IdeApp::~IdeApp() {
    // The dialog hook and the pointer are global and outlive this object, so both are reset.
    setEditorDialog({});
    clipboardWindow = nullptr;
}

MenuBar* IdeApp::buildMenuBar(const Rect& screen) {
    return new MenuBar(Rect(screen.a.x, screen.a.y, screen.b.x, screen.a.y + 1), menuBarMenus());
}

StatusLine* IdeApp::buildStatusLine(const Rect& screen) {
    return new StatusLine(Rect(screen.a.x, screen.b.y - 1, screen.b.x, screen.b.y), statusLineDefs());
}

void IdeApp::handleEvent(Event& event) {
    Program::handleEvent(event);
    // A command the base class has used up is no longer an evCommand, so it is not carried out
    // twice.
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmNew: newFile(); break;
    case cmOpen: openFile(); break;
    case cmSaveAll: saveAll(); break;
    case cmChangeDir: changeDirectory(); break;
    case cmCloseAll: closeAll(); break;
    case cmCompile: runCompiler(); break;
    case cmAbout: showAbout(); break;
    case cmAsciiChart: showAsciiChart(); break;
    // Returning here skips clearEvent, so a command unknown to this class stays unhandled for the
    // caller.
    default: return;
    }
    clearEvent(event);
}

bool IdeApp::valid(uint16_t command) {
    if (command != cmQuit || !desktop()) return Program::valid(command);
    // Nothing is closed in this loop. If the third window refuses, the first two are still open,
    // though a file saved on the way stays saved.
    for (Window* window : desktop()->windows())
        if (!agreesToClose(desktop(), window, cmQuit)) return false;
    return true;
}

void IdeApp::saveAll() {
    for (Window* window : desktop()->windows()) {
        FileEditor* editor = editorOf(window);
        // Unnamed texts are skipped, as saving one would first need a name for it.
        if (!editor || !editor->modified() || editor->fileName().empty()) continue;
        if (!editor->save()) return;
    }
}

void IdeApp::closeAll() {
    for (Window* window : desktop()->windows()) {
        // Each window is destroyed before the next is asked, so those closed before a refusal stay
        // closed.
        if (!agreesToClose(desktop(), window, cmClose)) return;
        desktop()->destroy(window);
    }
}

void IdeApp::reportOutOfMemory() { messageBox(tui::polish::outOfMemory, mfError | mfOKButton); }

EditorWindow* IdeApp::openEditorWindow(const std::string& name, bool visible) {
    compileTarget = targetFor(name);
    auto* window = createdOrReported<EditorWindow>(desktop()->extent(), name, wnNoNumber);
    if (!window) return nullptr;
    // Hidden before it is inserted, so that the clipboard window does not appear on the screen
    // even briefly.
    if (!visible) window->hide();
    return static_cast<EditorWindow*>(insertWindow(window));
}

void IdeApp::openFile() {
    // The variable goes in as the starting mask and comes back as the chosen file's name; after a
    // cancel it is not used.
    std::string name(texts::openMask);
    if (runOpenDialog(name) != cmCancel) openEditorWindow(name, true);
}

void IdeApp::newFile() { openEditorWindow("", true); }

void IdeApp::changeDirectory() { runChangeDirDialog(); }

void IdeApp::showAbout() { messageBox(texts::about, mfInformation | mfOKButton); }

void IdeApp::runCompiler() {
    // The compiler is looked up anew for each run, so a kc installed while the editor is open is
    // found. getenv may return null, which compilerPath accepts.
    ChildResult result =
        runSuspended(compilerPath(compilerDirectory, std::getenv("PATH")), compilerArguments(compileTarget));
    if (auto report = compileReport(result)) messageBox(*report, mfError | mfOKButton);
}

void IdeApp::dosShell() {
    ChildResult result = runSuspended(shellProgram(), {}, shellMessage);
    // Only a failed start is reported. A shell often ends with the status of its last command,
    // which is no error of the editor's, so compileReport would be wrong here.
    if (auto report = startReport(result)) messageBox(*report, mfError | mfOKButton);
}

void IdeApp::showAsciiChart() {
    if (auto* chart = createdOrReported<AsciiChartWindow>()) insertWindow(chart);
}

}  // namespace kcedit
