// A complete editor-dialog function built from message boxes, the file
// dialog and the Find and Replace dialogs, with every text settable. An
// application installs it with setEditorDialog(standardEditorDialog).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/terminal/geometry.h"
#include "tui/textedit/editor_requests.h"

namespace tui {

struct EditorMessageTexts {
    // By request code 0 to 12; "%s" stands for the file name. The dialogs
    // (6, 7, 9) have no message.
    std::array<std::string, 13> messages{
        "Not enough memory for this operation.",
        "Error reading file %s.",
        "Error writing file %s.",
        "Error creating file %s.",
        "%s has been modified. Save?",
        "Save untitled file?",
        "",
        "",
        "Search string not found.",
        "",
        "Replace this occurrence?",
        "%s has been changed on disk. Save anyway?",
        "%s already exists. Replace it?",
    };
    std::string saveAsTitle = "Save file as";
    std::string saveAsLabel = "~N~ame";
    std::string saveAsMask = "*.*";
};
EditorMessageTexts& editorMessageTexts();

inline constexpr uint8_t saveAsHistory = 101;
// Longer names in messages keep their end, so a message still fits its box.
inline constexpr std::size_t messageNameLength = 100;
// The message of a request with the name put in; on a desktop too small for
// the whole message the name keeps less of its end, down to a few characters.
std::string editorMessage(int request, const std::string& fileName);

// Where the replace question stands: 40 by 7 near the top of the desktop,
// moved down when the occurrence (screen position) is not below it.
Rect replacePromptBounds(const Rect& desktop, Point occurrence);

uint16_t standardEditorDialog(int request, EditorRequestInfo& info);

}  // namespace tui
