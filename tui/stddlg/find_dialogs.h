// The Find and Replace dialogs. Find's data: text to find, option bits;
// Replace's: text to find, new text, option bits.
#pragma once
#include <string>

#include "tui/controls/dialog.h"
#include "tui/textedit/editor_requests.h"

namespace tui {

struct FindDialogTexts {
    std::string findTitle = "Find";
    std::string replaceTitle = "Replace";
    std::string textToFind = "~T~ext to find";
    std::string newText = "~N~ew text";
    std::string caseSensitive = "~C~ase sensitive";
    std::string wholeWords = "~W~hole words only";
    std::string promptOnReplace = "~P~rompt on replace";
    std::string replaceAll = "~R~eplace all";
    std::string ok = "O~K~";
    std::string cancel = "Cancel";
};
FindDialogTexts& findDialogTexts();

inline constexpr int searchTextLength = 80;
inline constexpr uint8_t findHistory = 10;
inline constexpr uint8_t replaceHistory = 11;

Dialog* makeFindDialog();
Dialog* makeReplaceDialog();

// Run modally on the desktop; the search data is updated unless cancelled.
uint16_t runFindDialog(SearchData& search);
uint16_t runReplaceDialog(SearchData& search);

}  // namespace tui
