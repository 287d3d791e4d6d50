#include "tui/stddlg/standard_requests.h"

#include <algorithm>

#include "tui/app/program.h"
#include "tui/controls/message_box.h"
#include "tui/stddlg/file_dialog.h"
#include "tui/stddlg/find_dialogs.h"
#include "tui/terminal/keys.h"

namespace tui {

EditorMessageTexts& editorMessageTexts() {
    static EditorMessageTexts texts;
    return texts;
}

namespace {

// The requests answered by a message box, with its kind and buttons; the
// texts are the application's (editorMessageTexts).
constexpr struct {
    int request;
    uint16_t options;
} messageRequests[] = {
    // clang-format off
    {edOutOfMemory,   mfError | mfOKButton},
    {edReadError,     mfError | mfOKButton},
    {edWriteError,    mfError | mfOKButton},
    {edCreateError,   mfError | mfOKButton},
    {edSaveModify,    mfInformation | mfYesNoCancel},
    {edSaveUntitled,  mfInformation | mfYesNoCancel},
    {edSearchFailed,  mfError | mfOKButton},
    {edReplacePrompt, mfInformation | mfYesNoCancel},
    {edChangedOnDisk, mfInformation | mfYesNoCancel},
    {edReplaceFile,   mfWarning | mfYesButton | mfNoButton | mfNoDefault},
    // clang-format on
};

// The replace question stands where it leaves the occurrence in sight.
uint16_t showRequestMessage(int request, uint16_t options, const EditorRequestInfo& info) {
    std::string text = editorMessage(request, info.fileName);
    if (request != edReplacePrompt) return messageBox(text, options);
    Program* app = Program::application();
    if (!app || !app->desktop()) return cmCancel;
    // The box is placed from the desktop's current bounds, so the question follows a change of
    // screen size.
    Rect desktop = app->desktop()->bounds();
    return messageBoxRect(replacePromptBounds(desktop, {info.cursorX, info.cursorY}), text, options);
}

uint16_t runSaveAs(EditorRequestInfo& info) {
    const EditorMessageTexts& t = editorMessageTexts();
    // The file name is both the initial value and the result, and stays as it was on cancel.
    return runFileDialog(t.saveAsMask, t.saveAsTitle, t.saveAsLabel, fdOKButton, saveAsHistory, info.fileName);
}

}  // namespace

std::string editorMessage(int request, const std::string& fileName) {
    const auto& messages = editorMessageTexts().messages;
    if (request < 0 || request >= static_cast<int>(messages.size())) return "";
    const std::string& text = messages[static_cast<std::size_t>(request)];
    // "..." and the last few characters are the least a name keeps
    constexpr std::size_t shortestName = 12;
    std::string shown = withFileName(text, fileName, messageNameLength);
    for (std::size_t longest = std::min(messageNameLength, fileName.size());
         !messageFits(shown) && longest > shortestName;)
        shown = withFileName(text, fileName, --longest);
    return shown;
}

Rect replacePromptBounds(const Rect& desktop, Point occurrence) {
    constexpr int width = 40, height = 7;
    int left = (desktop.width() - width) / 2;
    int top = 1;
    // The occurrence is in screen rows, the result in rows of the desktop. On a desktop of 23 rows
    // starting at row 1, an occurrence at row 5 moves the box to top 14. With 12 rows, 14 becomes
    // 3, so the row under the occurrence, 5, is used, which is also the lowest top that fits.
    if (occurrence.y <= desktop.a.y + top + height) {
        // on a short desktop that would still cover it: under the occurrence's row where there is room
        int underOccurrence = occurrence.y - desktop.a.y + 1;
        top = std::min(std::max(desktop.height() - 2 - height, underOccurrence), desktop.height() - height);
    }
    return {left, top, left + width, top + height};
}

uint16_t standardEditorDialog(int request, EditorRequestInfo& info) {
    for (const auto& m : messageRequests)
        if (m.request == request) return showRequestMessage(request, m.options, info);
    switch (request) {
    case edSaveAs: return runSaveAs(info);
    // Without search data there is nothing to fill in, so the request counts as cancelled.
    case edFind: return info.search ? runFindDialog(*info.search) : cmCancel;
    case edReplace: return info.search ? runReplaceDialog(*info.search) : cmCancel;
    default: return cmCancel;
    }
}

}  // namespace tui
