/*
 * Builds the find and replace dialogs, runs them and copies the fields back into the caller's
 * SearchData unless the command is cmCancel. Values are matched to controls by position:
 * DialogData lists the text lines first and the check boxes last, in the order the controls are
 * inserted. Adding or moving a field therefore means changing the insertions, the list and the
 * indexes read afterwards together.
 */
#include "editor/searchdialogs.h"

#include <string>
#include <vector>

#include "tui/button.h"
#include "tui/checkboxes.h"
#include "tui/dialog.h"
#include "tui/history.h"
#include "tui/inputline.h"
#include "tui/program.h"
#include "tui/statictext.h"

namespace kcedit {

namespace {

using namespace tui;

constexpr int textLength = 80;
// Both dialogs give this number to their search text, so they name the same history; the
// replacement text has its own.
constexpr uint8_t findHistory = 10;
constexpr uint8_t replaceHistory = 11;

// An input line with its label and history arrow; the line's right end is
// where the arrow starts.
void insertTextField(Dialog* dialog, int top, int right, int labelRight, const char* label, uint8_t history) {
    // The line is made first because the label and the history arrow both take a pointer to it.
    // With top 3 and right 32 it covers columns 3 to 31 of row 3, its label stands in row 2 and
    // the arrow takes columns 32 to 34.
    auto* line = new InputLine(Rect(3, top, right, top + 1), textLength);
    dialog->insert(line);
    dialog->insert(new Label(Rect(2, top - 1, labelRight, top), label, line));
    dialog->insert(new History(Rect(right, top, right + 3, top + 1), line, history));
}

void insertButtons(Dialog* dialog, int okLeft, int cancelLeft, int top) {
    dialog->insert(new Button(Rect(okLeft, top, okLeft + 10, top + 2), "O~K~", cmOK, bfDefault));
    dialog->insert(new Button(Rect(cancelLeft, top, cancelLeft + 10, top + 2), "Cancel", cmCancel));
}

Dialog* centredDialog(int width, int height, const char* title) {
    auto* dialog = new Dialog(Rect(0, 0, width, height), title);
    dialog->options |= ofCentered;
    return dialog;
}

uint16_t runWithData(Dialog* dialog, DialogData& data) {
    dialog->selectNext(false);
    return Program::application()->executeDialog(dialog, &data);
}

}  // namespace

uint16_t runFindDialog(SearchData& search) {
    Dialog* dialog = centredDialog(38, 12, "Find");
    insertTextField(dialog, 3, 32, 15, "~T~ext to find", findHistory);
    dialog->insert(new CheckBoxes(Rect(3, 5, 35, 7), {"~C~ase sensitive", "~W~hole words only"}));
    insertButtons(dialog, 14, 26, 9);
    // The options are widened to uint32_t because std::get below asks for exactly that type and
    // throws if the entry holds another.
    DialogData data{search.find, uint32_t(search.options)};
    uint16_t command = runWithData(dialog, data);
    if (command != cmCancel) {
        search.find = std::get<std::string>(data[0]);
        search.options = static_cast<uint16_t>(std::get<uint32_t>(data[1]));
    }
    return command;
}

uint16_t runReplaceDialog(SearchData& search) {
    Dialog* dialog = centredDialog(40, 16, "Replace");
    insertTextField(dialog, 3, 34, 15, "~T~ext to find", findHistory);
    insertTextField(dialog, 6, 34, 12, "~N~ew text", replaceHistory);
    // The first two boxes keep the find dialog's order, since both dialogs load and store the same
    // options value.
    dialog->insert(new CheckBoxes(Rect(3, 8, 37, 12), {"~C~ase sensitive", "~W~hole words only",
                                                       "~P~rompt on replace", "~R~eplace all"}));
    insertButtons(dialog, 17, 28, 13);
    DialogData data{search.find, search.replaceWith, uint32_t(search.options)};
    uint16_t command = runWithData(dialog, data);
    if (command != cmCancel) {
        search.find = std::get<std::string>(data[0]);
        search.replaceWith = std::get<std::string>(data[1]);
        search.options = static_cast<uint16_t>(std::get<uint32_t>(data[2]));
    }
    return command;
}

}  // namespace kcedit
