/*
 * Answers an editor's request with the command that ended a message box or a dialog. The table of
 * messages is searched first; a request without a row there goes on to the switch. Message texts
 * get the file name put in, and only the replace question is placed by hand, so that it does not
 * cover the occurrence it asks about.
 */
#include "editor/editordialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "editor/filedialogs.h"
#include "editor/searchdialogs.h"
#include "tui/keys.h"
#include "tui/msgbox.h"
#include "tui/program.h"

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

constexpr int promptWidth = 40;
constexpr int promptHeight = 7;
// A name longer than this is shown by its end, so the message still fits its box.
constexpr std::size_t shownNameLength = 100;

std::optional<RequestMessage> messageOf(int request) {
    for (const RequestMessage& m : requestMessages)
        if (m.request == request) return m;
    return std::nullopt;
}

std::string shownName(const std::string& name) {
    if (name.size() <= shownNameLength) return name;
    // The dots count towards the limit: a name of 120 characters becomes three dots and its last
    // 97, 100 in all.
    return "..." + name.substr(name.size() - (shownNameLength - 3));
}

// The name is put in as it stands, never read as a format.
std::string withName(std::string_view text, const std::string& name) {
    std::string out(text);
    // Only the first %s is replaced, and a text without one comes back unchanged.
    if (std::size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, shownName(name));
    return out;
}

uint16_t showMessage(const RequestMessage& m, const EditorRequestInfo& info) {
    std::string text = withName(m.text, info.fileName);
    if (m.request != edReplacePrompt) return messageBox(text, m.options);
    Desktop* desktop = Program::application()->desktop();
    // The cursor row is in screen coordinates while the box is placed within the desktop, so the
    // desktop's top row is passed along to compare the two.
    Rect bounds = replacePromptBounds(desktop->size(), desktop->origin().y, info.cursorY);
    return messageBoxRect(bounds, text, m.options);
}

}  // namespace

Rect replacePromptBounds(Point desktopSize, int desktopTop, int cursorY) {
    int left = (desktopSize.x - promptWidth) / 2;
    Rect bounds(left, 1, left + promptWidth, 1 + promptHeight);
    int rowBelowBox = desktopTop + bounds.b.y;  // on the screen
    // On a desktop of 80 by 23 whose top is screen row 1, the box starts at column 20 and ends
    // before row 8, which is screen row 9. A cursor on row 5 is not below that, so the box moves
    // down by 23 - 2 - 8 = 13 to rows 14 to 20, leaving two rows free under it.
    if (cursorY <= rowBelowBox) bounds = bounds.moved(0, desktopSize.y - 2 - bounds.b.y);
    return bounds;
}

uint16_t editorDialog(int request, EditorRequestInfo& info) {
    if (auto m = messageOf(request)) return showMessage(*m, info);
    switch (request) {
    case edSaveAs: return runSaveAsDialog(info.fileName);
    // Without search data there is nothing for the dialog to fill in, so the request counts as
    // cancelled, as an unknown one does.
    case edFind: return info.search ? runFindDialog(*info.search) : cmCancel;
    case edReplace: return info.search ? runReplaceDialog(*info.search) : cmCancel;
    default: return cmCancel;
    }
}

}  // namespace kcedit
