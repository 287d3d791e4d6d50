#include "tui/stddlg/standard_requests.h"

#include "tui/stddlg/find_dialogs.h"
#include "tui/terminal/keys.h"
#include "tui/controls/message_box.h"
#include "tui/app/program.h"
#include "tui/stddlg/file_dialog.h"

namespace tui {

EditorMessageTexts& editorMessageTexts() {
    static EditorMessageTexts texts;
    return texts;
}

std::string withFileName(std::string_view text, const std::string& fileName, std::size_t longest) {
    std::string out(text);
    std::string name = fileName.size() > longest ? "..." + fileName.substr(fileName.size() - (longest - 3)) : fileName;
    // the name goes in as text, never as a format
    if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, name);
    return out;
}

std::string editorMessage(int request, const std::string& fileName) {
    if (request < 0 || request > edReplacePrompt) return "";
    return withFileName(editorMessageTexts().messages[static_cast<std::size_t>(request)], fileName, messageNameLength);
}

Rect replacePromptBounds(const Rect& desktop, Point occurrence) {
    constexpr int width = 40, height = 7;
    int left = (desktop.width() - width) / 2;
    int top = 1;
    if (occurrence.y <= desktop.a.y + top + height) top = desktop.height() - 2 - height;
    return {left, top, left + width, top + height};
}

namespace {

uint16_t runSaveAs(EditorRequestInfo& info) {
    Program* app = Program::application();
    if (!app) return cmCancel;
    const EditorMessageTexts& t = editorMessageTexts();
    auto* dialog = new FileDialog(t.saveAsMask, t.saveAsTitle, t.saveAsLabel, fdOKButton, saveAsHistory);
    DialogData data;
    data.emplace_back(info.fileName.empty() ? t.saveAsMask : info.fileName);
    uint16_t result = app->executeDialog(dialog, &data);
    if (result != cmCancel) info.fileName = std::get<std::string>(data[0]);
    return result;
}

}  // namespace

uint16_t standardEditorDialog(int request, EditorRequestInfo& info) {
    std::string text = editorMessage(request, info.fileName);
    switch (request) {
    case edOutOfMemory:
    case edReadError:
    case edWriteError:
    case edCreateError:
    case edSearchFailed:
        return messageBox(text, mfError | mfOKButton);
    case edSaveModify:
    case edSaveUntitled:
        return messageBox(text, mfInformation | mfYesNoCancel);
    case edSaveAs:
        return runSaveAs(info);
    case edFind:
        return info.search ? runFindDialog(*info.search) : cmCancel;
    case edReplace:
        return info.search ? runReplaceDialog(*info.search) : cmCancel;
    case edReplacePrompt: {
        Program* app = Program::application();
        if (!app || !app->desktop()) return cmCancel;
        Rect desktop = app->desktop()->bounds();
        return messageBoxRect(replacePromptBounds(desktop, {info.cursorX, info.cursorY}), text,
                              mfInformation | mfYesNoCancel);
    }
    default:
        return cmCancel;
    }
}

}  // namespace tui
