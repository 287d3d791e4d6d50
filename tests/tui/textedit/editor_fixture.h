// An application on the in-memory terminal with a scripted editor dialog
// that records every request and answers from a queue.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "tests/support/temp_dir_test.h"
#include "tui/app/program.h"
#include "tui/controls/history.h"
#include "tui/terminal/keys.h"
#include "tui/terminal/memory_terminal.h"
#include "tui/textedit/editor_window.h"
#include "tui/textedit/search.h"

namespace tui {

// Takes ownership of the terminal it is given and runs init() itself, so a constructed app is
// ready for windows.
class TestApp : public Program {
public:
    explicit TestApp(MemoryTerminal* terminal) : Program(std::unique_ptr<Terminal>(terminal)) { init(); }
};

// Holds copies made before the request is answered, so fileName is the name as asked, not the one
// from saveAsName.
struct RecordedRequest {
    int request;
    std::string fileName;
    Point cursor;
};

class EditorAppTest : public TempDirTest {
protected:
    // The last search, the history, the editor dialog and the clipboard outlive a test, so they
    // are set afresh here or cleared in TearDown.
    void SetUp() override {
        TempDirTest::SetUp();
        enterDir();
        term = new MemoryTerminal(80, 25);
        app = std::make_unique<TestApp>(term);
        lastSearch() = SearchData{"", "", searchPromptOnReplace};
        lastSearchWasReplace() = false;
        historyClear();
        setEditorDialog([this](int request, EditorRequestInfo& info) { return answer(request, info); });
    }
    // The app goes first, while its editors can still reach the dialog. The dialog is then removed
    // because its lambda holds this, and the clipboard because it may point to an editor that died
    // with the app.
    void TearDown() override {
        app.reset();
        setEditorDialog({});
        setClipboard(nullptr);
        TempDirTest::TearDown();
    }

    uint16_t answer(int request, EditorRequestInfo& info) {
        requests.push_back({request, info.fileName, {info.cursorX, info.cursorY}});
        if ((request == edFind || request == edReplace) && info.search) *info.search = searchAnswer;
        if (request == edSaveAs) info.fileName = saveAsName;
        auto& queue = answers[request];
        // With no scripted answer left, the save questions and the replace prompt get cmYes and
        // the rest cmOK. A queue of one code therefore answers once, then falls back to this.
        if (queue.empty())
            return request == edSaveModify || request == edSaveUntitled || request == edReplacePrompt ? cmYes : cmOK;
        uint16_t a = queue.front();
        queue.pop_front();
        return a;
    }

    EditorWindow* open(const std::string& name) {
        return static_cast<EditorWindow*>(app->insertWindow(new EditorWindow(app->desktop()->extent(), name)));
    }
    // A hidden window whose editor is the clipboard, as applications set it up.
    EditorWindow* openClipboard() {
        auto* w = new EditorWindow(app->desktop()->extent(), "");
        w->hide();
        // Hidden before it is inserted, so it never shows on the desktop.
        app->insertWindow(w);
        setClipboard(w->editor());
        w->editor()->model().setUndoEnabled(false);
        return w;
    }
    void run() { app->run(); }
    std::vector<int> requestCodes() const {
        std::vector<int> codes;
        for (const auto& r : requests) codes.push_back(r.request);
        return codes;
    }

    // Owned by app; not valid once app is reset.
    MemoryTerminal* term = nullptr;
    std::unique_ptr<TestApp> app;
    std::vector<RecordedRequest> requests;
    std::map<int, std::deque<uint16_t>> answers;
    SearchData searchAnswer;
    std::string saveAsName;
};

}  // namespace tui
