/*
 * Edits one line of text with a cursor, a selection and sideways scrolling. Keys, pastes and mouse
 * presses change text_, curPos_ and the selection first; handleEvent() then calls adjustScroll()
 * once to bring the cursor into view and clears the event. Positions are byte indexes into text_,
 * and the selection runs from selStart_ up to but not including selEnd_, empty when the two are
 * equal. Code that shortens the text must also bring curPos_ and anchor_ back inside it.
 */
#include "tui/controls/input_line.h"

#include <algorithm>

#include "tui/terminal/box_chars.h"
#include "tui/views/palettes.h"

namespace tui {

enum InputColour { icNormal = 1, icSelection, icArrows };

InputLine::InputLine(const Rect& bounds, int maxLength) : View(bounds), maxLength_(std::max(0, maxLength)) {
    options |= ofSelectable | ofFirstClick;
    state_ |= sfCursorVis;
}

void InputLine::setText(std::string text) {
    // The limit counts bytes, and what exceeds it is cut from the end.
    if (int(text.size()) > maxLength_) text.resize(maxLength_);
    text_ = std::move(text);
    curPos_ = anchor_ = int(text_.size());
    selStart_ = selEnd_ = 0;
    firstPos_ = 0;
    if (getState(sfSelected)) selectAll(true);
    adjustScroll();
    drawView();
}

void InputLine::setData(const DataField& field) {
    if (auto* s = std::get_if<std::string>(&field)) setText(*s);
}

// With false it drops the selection, but the cursor still goes to the end of the text.
void InputLine::selectAll(bool enable) {
    selStart_ = 0;
    selEnd_ = enable ? int(text_.size()) : 0;
    curPos_ = anchor_ = int(text_.size());
    firstPos_ = 0;
    adjustScroll();
    drawView();
}

void InputLine::adjustScroll() {
    // The two end cells are kept for the scroll arrows; at least 1 keeps the sums below valid in a
    // very narrow view.
    int room = std::max(1, size_.x - 2);
    if (curPos_ < firstPos_) firstPos_ = curPos_;
    // Scrolls just far enough for the cursor to take the last text cell. In a view 12 wide room is
    // 10, so a cursor at 15 after 15 characters gives firstPos_ = 6 and screen column 10.
    if (curPos_ - firstPos_ >= room) firstPos_ = curPos_ - room + 1;
    // After a deletion this pulls the text back right, leaving one free cell for a cursor behind
    // the last character.
    firstPos_ = std::clamp(firstPos_, 0, std::max(0, int(text_.size()) - room + 1));
    if (curPos_ < firstPos_) firstPos_ = curPos_;
    setCursor(curPos_ - firstPos_ + 1, 0);
}

void InputLine::draw() {
    uint8_t normal = getColor(icNormal), selection = getColor(icSelection), arrows = getColor(icArrows);
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, ' ', normal);
    int room = size_.x - 2;
    for (int i = 0; i < room && firstPos_ + i < int(text_.size()); ++i) {
        int pos = firstPos_ + i;
        // The selection is kept without the focus but shown only with it.
        bool selected = getState(sfFocused) && pos >= selStart_ && pos < selEnd_;
        line[1 + i] = {uint8_t(text_[pos]), selected ? selection : normal};
    }
    if (firstPos_ > 0) line[0] = {markLeft, arrows};
    // With 15 characters and room for 10, the right arrow shows at firstPos_ 0, but not at 6,
    // where 9 remain.
    if (int(text_.size()) - firstPos_ > room) line[size_.x - 1] = {markRight, arrows};
    writeLine(0, 0, size_.x, 1, line);
}

bool InputLine::deleteSelection() {
    // The result tells Backspace and Del whether they still have a single character to remove.
    if (selStart_ >= selEnd_) return false;
    text_.erase(selStart_, selEnd_ - selStart_);
    curPos_ = anchor_ = selStart_;
    selStart_ = selEnd_ = 0;
    return true;
}

void InputLine::insertText(std::string_view chars) {
    // Goes first, so the replaced text no longer counts against the length limit.
    deleteSelection();
    for (unsigned char c : chars) {
        if (c < ' ' && c != '\t') continue;  // no line ends or controls in one line
        // Overwriting does not lengthen the text, so it works even in a full line; at the end it
        // turns into inserting. Typing XY at 1 in "abc" gives "aXY" here and "aXYbc" in insert
        // mode.
        if (overwrite_ && curPos_ < int(text_.size()))
            text_[curPos_] = char(c);
        else if (int(text_.size()) < maxLength_)
            text_.insert(text_.begin() + curPos_, char(c));
        else
            break;
        ++curPos_;
    }
    anchor_ = curPos_;
}

void InputLine::moveCursor(int pos, bool extend) {
    pos = std::clamp(pos, 0, int(text_.size()));
    if (!extend) {
        anchor_ = pos;
        selStart_ = selEnd_ = 0;
    } else {
        // A new selection is anchored where the cursor was; a running one keeps its anchor. From
        // 5, Shift+Left twice selects 4 to 5, then 3 to 5.
        if (selStart_ >= selEnd_) anchor_ = curPos_;
        selStart_ = std::min(anchor_, pos);
        selEnd_ = std::max(anchor_, pos);
    }
    curPos_ = pos;
}

int InputLine::mouseToPos(Point global) const {
    int x = makeLocal(global).x;
    // Takes off the left arrow's cell; the clamp keeps a drag beyond either end on a valid
    // position.
    return std::clamp(firstPos_ + x - 1, 0, int(text_.size()));
}

namespace {

bool isWordChar(char c) { return c != ' ' && c != '\t'; }

// Skips blanks, then the word before them: in "ab cd" it goes from 5 to 3, then to 0.
int wordLeft(const std::string& s, int pos) {
    while (pos > 0 && !isWordChar(s[pos - 1])) --pos;
    while (pos > 0 && isWordChar(s[pos - 1])) --pos;
    return pos;
}

// Skips the rest of the word, then the blanks, landing on the next word's start: in "ab cd" from 0
// to 3.
int wordRight(const std::string& s, int pos) {
    int n = int(s.size());
    while (pos < n && isWordChar(s[pos])) ++pos;
    while (pos < n && !isWordChar(s[pos])) ++pos;
    return pos;
}

}  // namespace

void InputLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (!getState(sfSelected)) return;
    bool handled = true;
    switch (event.what) {
    case evMouseDown: trackMouse(event); break;
    case evPaste: insertText(event.text); break;
    case evKeyDown: handled = moveByKey(event.key) || editByKey(event.key); break;
    default: handled = false; break;
    }
    // An unused event stays uncleared, so other views can still take it; Down opens the history
    // list that way.
    if (!handled) return;
    adjustScroll();
    clearEvent(event);
}

// A double click selects all; a press places the cursor, a drag selects.
void InputLine::trackMouse(Event& event) {
    if (event.mouse.doubleClick) {
        selectAll(true);
        return;
    }
    // Also sets the anchor from which the drag below extends.
    moveCursor(mouseToPos(event.mouse.where), false);
    adjustScroll();
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        moveCursor(mouseToPos(event.mouse.where), true);
        adjustScroll();
    }
}

// The cursor keys; with Shift they extend the selection.
bool InputLine::moveByKey(const KeyEvent& key) {
    bool shift = key.shiftState & kbShift;
    switch (key.keyCode) {
    case kbLeft: moveCursor(curPos_ - 1, shift); break;
    case kbRight: moveCursor(curPos_ + 1, shift); break;
    case kbHome: moveCursor(0, shift); break;
    case kbEnd: moveCursor(int(text_.size()), shift); break;
    case kbCtrlLeft: moveCursor(wordLeft(text_, curPos_), shift); break;
    case kbCtrlRight: moveCursor(wordRight(text_, curPos_), shift); break;
    default: return false;
    }
    return true;
}

// Deleting, overwrite mode, clearing, and typed characters; false for a key
// that is not the line's (controls, Alt+letter).
bool InputLine::editByKey(const KeyEvent& key) {
    switch (key.keyCode) {
    case kbBack:
        if (!deleteSelection() && curPos_ > 0) {
            // The cursor steps back first, so the byte erased is the one before it.
            text_.erase(--curPos_, 1);
            anchor_ = curPos_;
        }
        break;
    case kbDel:
        if (!deleteSelection() && curPos_ < int(text_.size())) text_.erase(curPos_, 1);
        break;
    case kbIns:
        overwrite_ = !overwrite_;
        // Changes the cursor's look only: this flag does not touch the selection in setState().
        setState(sfCursorIns, overwrite_);
        break;
    case kbCtrlY:
        text_.clear();
        moveCursor(0, false);
        break;
    default: {
        // Unsigned, so characters from 0x80 up are not taken for negative values and refused as
        // controls.
        uint8_t ch = key.charCode();
        if (ch < ' ' || altCharOf(key.keyCode)) return false;
        insertText(std::string(1, char(ch)));
        break;
    }
    }
    return true;
}

void InputLine::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // Entering the line selects its whole text, so typing replaces it.
    if (flag & sfSelected) selectAll(enable);
}

std::span<const uint8_t> InputLine::getPalette() const { return palettes::inputLine; }

}  // namespace tui
