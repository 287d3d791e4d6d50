/*
 * Builds the Find and Replace dialogs and moves a SearchData through them. The make functions lay
 * out the controls, and runSearchDialog packs the fields into dialog data, runs the dialog and
 * unpacks them unless it was cancelled. The order of that data has to match the order in which the
 * input lines and check boxes are inserted.
 */
#include "tui/stddlg/find_dialogs.h"

#include "tui/app/program.h"
#include "tui/controls/button.h"
#include "tui/controls/check_boxes.h"
#include "tui/controls/history.h"
#include "tui/controls/input_line.h"
#include "tui/controls/static_text.h"

namespace tui {

FindDialogTexts& findDialogTexts() {
    static FindDialogTexts texts;
    return texts;
}

namespace {

// An input line with its label and history arrow; the label's and arrow's
// rectangles follow the line's row.
InputLine* addSearchLine(Dialog* d, const Rect& line, const Rect& label, const std::string& caption,
                         uint8_t historyId) {
    // The input line must exist before its label and history arrow, which are both tied to it. The
    // arrow takes the three columns right of the line: a line ending at 32 gets an arrow from 32
    // to 35.
    auto* input = new InputLine(line, searchTextLength);
    d->insert(input);
    d->insert(new Label(label, caption, input));
    d->insert(new History(Rect(line.b.x, line.a.y, line.b.x + 3, line.b.y), input, historyId));
    return input;
}

void addButtons(Dialog* d, const Rect& ok, const Rect& cancel) {
    const FindDialogTexts& t = findDialogTexts();
    d->insert(new Button(ok, t.ok, cmOK, bfDefault));
    d->insert(new Button(cancel, t.cancel, cmCancel));
    // Moves the focus once every control is in, so addButtons is called last when a dialog is
    // built.
    d->selectNext(false);
}

// Find's data is text and options; Replace's has the new text between them.
uint16_t runSearchDialog(Dialog* (*make)(), SearchData& search, bool withReplace) {
    // The dialog is made by a function, not passed in, so none is created when there is no
    // application to run it.
    Program* app = Program::application();
    if (!app) return cmCancel;
    DialogData data;
    data.emplace_back(search.find);
    if (withReplace) data.emplace_back(search.replaceWith);
    data.emplace_back(uint32_t(search.options));
    uint16_t result = app->executeDialog(make(), &data);
    if (result == cmCancel) return result;
    // Reads back in packing order: Find has text 0 and options 1; Replace has text 0, new text 1
    // and options 2.
    std::size_t i = 0;
    search.find = std::get<std::string>(data[i++]);
    if (withReplace) search.replaceWith = std::get<std::string>(data[i++]);
    search.options = static_cast<uint16_t>(std::get<uint32_t>(data[i]));
    return result;
}

}  // namespace

Dialog* makeFindDialog() {
    const FindDialogTexts& t = findDialogTexts();
    auto* d = new Dialog(Rect(0, 0, 38, 12), t.findTitle);
    d->options |= ofCentered;
    addSearchLine(d, Rect(3, 3, 32, 4), Rect(2, 2, 15, 3), t.textToFind, findHistory);
    d->insert(new CheckBoxes(Rect(3, 5, 35, 7), {t.caseSensitive, t.wholeWords}));
    addButtons(d, Rect(14, 9, 24, 11), Rect(26, 9, 36, 11));
    return d;
}

Dialog* makeReplaceDialog() {
    const FindDialogTexts& t = findDialogTexts();
    auto* d = new Dialog(Rect(0, 0, 40, 16), t.replaceTitle);
    d->options |= ofCentered;
    addSearchLine(d, Rect(3, 3, 34, 4), Rect(2, 2, 15, 3), t.textToFind, findHistory);
    addSearchLine(d, Rect(3, 6, 34, 7), Rect(2, 5, 12, 6), t.newText, replaceHistory);
    // Both dialogs edit the same option bits, so the first two boxes must stay the same and in the
    // same order as Find's. Each box takes one row, four here from 8 to 12.
    d->insert(new CheckBoxes(Rect(3, 8, 37, 12), {t.caseSensitive, t.wholeWords, t.promptOnReplace, t.replaceAll}));
    addButtons(d, Rect(17, 13, 27, 15), Rect(28, 13, 38, 15));
    return d;
}

uint16_t runFindDialog(SearchData& search) { return runSearchDialog(makeFindDialog, search, false); }

uint16_t runReplaceDialog(SearchData& search) { return runSearchDialog(makeReplaceDialog, search, true); }

}  // namespace tui
