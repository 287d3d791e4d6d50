// The one function through which editors show every message and dialog.
// The application installs its own; until then every request is answered
// with cancel and nothing is shown.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tui {

enum EditorRequest : int {
    edOutOfMemory = 0,     // no memory, or the text would pass its size limit
    edReadError = 1,       // fileName cannot be opened or read
    edWriteError = 2,      // writing fileName failed
    edCreateError = 3,     // fileName cannot be created
    edSaveModify = 4,      // fileName was modified: save it?
    edSaveUntitled = 5,    // an untitled text was modified: save it?
    edSaveAs = 6,          // the save-as dialog; fileName in and out
    edFind = 7,            // the find dialog; search in and out
    edSearchFailed = 8,    // the text was not found
    edReplace = 9,         // the replace dialog; search in and out
    edReplacePrompt = 10,  // replace this occurrence? cursorX/cursorY on the screen
    edChangedOnDisk = 11,  // fileName was changed on disk since it was read or saved: save anyway?
    edReplaceFile = 12,    // save as chose fileName, which exists or another editor holds: replace it?
};

// What the find and replace dialogs edit.
struct SearchData {
    std::string find;
    std::string replaceWith;
    uint16_t options = 0;  // searchCaseSensitive, searchWholeWords, ...
};

struct EditorRequestInfo {
    std::string fileName;          // requests 1-4, 11, 12, and 6 (in and out)
    SearchData* search = nullptr;  // requests 7 and 9
    int cursorX = 0;               // request 10: the occurrence on the screen
    int cursorY = 0;
};

using EditorDialogFunction = std::function<uint16_t(int request, EditorRequestInfo& info)>;

// Installs the application's function; an empty one restores the default.
void setEditorDialog(EditorDialogFunction function);
uint16_t editorDialog(int request, EditorRequestInfo& info);
uint16_t editorDialog(int request, const std::string& fileName = {});

// text with its "%s" replaced by the file name; a name longer than
// `longest` keeps its end, so the message still fits its box.
std::string withFileName(std::string_view text, const std::string& fileName, std::size_t longest = std::string::npos);

}  // namespace tui
