/*
 * Answers an editor's request in one of two ways: a code with a row in the message table becomes a
 * message box, and the remaining codes go to a switch that runs the save-as, find or replace
 * dialog. The table is searched first, so the switch sees only codes without a row. Whichever path
 * is taken, the caller gets a command back, and a code known to neither gives cmCancel.
 */
#include "editor/request_answers.h"

#include <optional>
#include <string>
#include <string_view>

#include "editor/file_dialogs.h"
#include "tui/stddlg/find_dialogs.h"
#include "tui/stddlg/standard_requests.h"
#include "tui/terminal/keys.h"
#include "tui/controls/message_box.h"
#include "tui/app/program.h"

namespace kcedit {

namespace {

using namespace tui;

struct RequestMessage {
    int request;
    std::string_view text;  // "%s" stands for the file name
    uint16_t options;
};

constexpr RequestMessage requestMessages[] = {
    {edOutOfMemory,   "Brak pamieci do wykonania tej operacji.", mfError | mfOKButton},
    {edReadError,     "Blad w czytaniu pliku %s.",               mfError | mfOKButton},
    {edWriteError,    "Blad w zapisie do pliku %s.",             mfError | mfOKButton},
    {edCreateError,   "Nie moge utworzyc pliku %s.",             mfError | mfOKButton},
    {edSaveModify,    "%s zostal zmieniony. Zapisac?",           mfInformation | mfYesNoCancel},
    {edSaveUntitled,  "Zapisac plik bez nazwy?",                 mfInformation | mfYesNoCancel},
    {edSearchFailed,  "Nie znalazlem szukanego tekstu.",         mfError | mfOKButton},
    {edReplacePrompt, "Zamienic to?",                            mfInformation | mfYesNoCancel},
};

// A name longer than this is shown by its end, so the message still fits its box.
constexpr std::size_t shownNameLength = 100;

// The row is returned as a copy; its text still points at a string literal, so it stays valid.
std::optional<RequestMessage> messageOf(int request) {
    for (const RequestMessage& m : requestMessages)
        if (m.request == request) return m;
    return std::nullopt;
}

uint16_t showMessage(const RequestMessage& m, const EditorRequestInfo& info) {
    std::string text = withFileName(m.text, info.fileName, shownNameLength);
    // Only the replace prompt is placed by hand: its box is worked out from the desktop's bounds
    // and the cursor position in the request.
    if (m.request != edReplacePrompt) return messageBox(text, m.options);
    Rect desktop = Program::application()->desktop()->bounds();
    return messageBoxRect(replacePromptBounds(desktop, {info.cursorX, info.cursorY}), text, m.options);
}

}  // namespace

uint16_t editorDialog(int request, EditorRequestInfo& info) {
    if (auto m = messageOf(request)) return showMessage(*m, info);
    switch (request) {
    case edSaveAs: return runSaveAsDialog(info.fileName);
    // The dialog takes its search data by reference, so a request without any is answered as
    // cancelled.
    case edFind: return info.search ? runFindDialog(*info.search) : cmCancel;
    case edReplace: return info.search ? runReplaceDialog(*info.search) : cmCancel;
    default: return cmCancel;
    }
}

}  // namespace kcedit
