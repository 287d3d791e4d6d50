/*
 * Shows a text model in a scrolling view and turns keys, mouse, pastes, commands and scroll bar
 * broadcasts into model calls. The model holds text, cursor and selection; the view adds delta_,
 * the column and line at its top-left corner. The usual path is to change the model, call
 * trackCursor() to bring the cursor into sight, then afterChange() to refresh what is shown.
 * Scrolling skips trackCursor(), so the cursor may be left out of sight. Editors share one set of
 * editing commands, and commandOwner names the editor they reflect.
 */
#include "tui/textedit/editor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "tui/controls/scroll_bar.h"
#include "tui/terminal/keys.h"
#include "tui/textedit/search.h"
#include "tui/views/group.h"

namespace tui {

namespace {

// The editor whose state the editing commands show now.
Editor* commandOwner = nullptr;

// Stands for the position after the last line; drawLine() leaves such rows blank.
constexpr std::size_t pastEnd = static_cast<std::size_t>(-1);
constexpr int wheelLines = 3;
constexpr int shownColumns = 256;  // the horizontal scroll bar's usual range

// The destructor disables exactly these, so a command added to setCommands() belongs here too.
constexpr uint16_t editorCommands[] = {cmCut,  cmCopy,    cmPaste,       cmClear, cmUndo,
                                       cmFind, cmReplace, cmSearchAgain, cmSave,  cmSaveAs};

// Editor palette: text, selected text (window entries 6 and 7).
constexpr uint8_t editorPalette[] = {6, 7};
enum EditorColour { ecText = 1, ecSelected };

}  // namespace

// ---- Editor ----------------------------------------------------------------------

Editor::Editor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, Indicator* indicator,
               std::size_t capacity)
    : View(bounds), model_(capacity), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar), indicator_(indicator) {
    growMode = gfGrowHiX | gfGrowHiY;
    options |= ofSelectable | ofFirstClick;
    eventMask |= evMouseWheel | evBroadcast;
    showCursor();
    updateScrollBars();
}

// Clears both shared pointers that may name this editor, the clipboard and commandOwner, so
// neither outlives it.
Editor::~Editor() {
    if (isClipboard()) setClipboard(nullptr);
    if (commandOwner == this) {
        for (uint16_t c : editorCommands) disableCommand(c);
        commandOwner = nullptr;
    }
}

bool Editor::setText(std::string_view text) {
    // A refused text returns before the scroll position or the screen is touched.
    if (!model_.load(text)) return false;
    delta_ = {0, 0};
    afterChange();
    return true;
}

std::span<const uint8_t> Editor::getPalette() const { return editorPalette; }

void Editor::reportNoMemory() { editorDialog(edOutOfMemory); }

void Editor::updateCommands() {
    bool focused = getState(sfFocused);
    // only the editor that set the commands takes them away again
    if (!focused && commandOwner != this) return;
    // If editor B gains the focus before A loses it, B is the owner by then and A's call returns
    // above, leaving B's commands enabled.
    commandOwner = focused ? this : nullptr;
    setCommands(focused);
}

void Editor::setCommands(bool focused) {
    bool selection = focused && model_.hasSelection();
    Editor* board = clipboard();
    setCommandEnabled(cmCut, selection);
    setCommandEnabled(cmCopy, selection);
    setCommandEnabled(cmClear, selection);
    // Paste needs a clipboard editor that holds text, and stays off inside the clipboard editor
    // itself.
    setCommandEnabled(cmPaste, focused && board && board != this && board->model().text().size() > 0);
    setCommandEnabled(cmUndo, focused && model_.canUndo());
    for (uint16_t c : {cmFind, cmReplace, cmSearchAgain}) setCommandEnabled(c, focused);
    // handleCommand() has no case for these two, so they are off even with the focus.
    for (uint16_t c : {cmSave, cmSaveAs}) setCommandEnabled(c, false);
}

void Editor::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfFocused | sfActive | sfSelected)) updateCommands();
    if (flag & sfActive) drawView();
}

void Editor::changeBounds(const Rect& bounds) {
    // A text scrolled away from its cursor (the wheel, the scroll bar) keeps
    // its top line; otherwise the cursor stays in sight.
    bool cursorShown = extent().contains(cursor_);
    View::changeBounds(bounds);
    if (cursorShown) trackCursor();
    afterChange();
}

// ---- scrolling and the cursor ------------------------------------------------------

// The top line that still fills the view, or 0 for a short text.
int Editor::lastTopLine() const { return std::max(0, static_cast<int>(model_.text().lineCount()) - size_.y); }

// With 100 lines in 20 rows the top line stays within 0 to 80. The column has no upper limit.
void Editor::scrollTo(int x, int y) {
    delta_.x = std::max(0, x);
    delta_.y = std::clamp(y, 0, lastTopLine());
    afterChange();
}

void Editor::trackCursor(bool centre) {
    int line = static_cast<int>(model_.cursorLine());
    int column = model_.cursorColumn();
    bool outside = line < delta_.y || line >= delta_.y + size_.y;
    if (centre && outside)
        delta_.y = std::max(0, line - size_.y / 2);
    else if (line < delta_.y)
        delta_.y = line;
    else if (line >= delta_.y + size_.y)
        delta_.y = line - size_.y + 1;
    if (column < delta_.x)
        delta_.x = column;
    else if (column >= delta_.x + size_.x)
        delta_.x = column - size_.x + 1;
}

void Editor::updateScrollBars() {
    // While this is set handleEvent() ignores cmScrollBarChanged; otherwise a broadcast caused by
    // setParams() would run scrollTo() and come back here.
    updatingScrollBars_ = true;
    if (hScrollBar_) {
        // In an 80-column view the bar ends at 176 (256 - 80). Scrolled to column 200, columns
        // becomes 280 and the end 200, so the value never passes its maximum.
        int columns = std::max(shownColumns, delta_.x + size_.x);
        hScrollBar_->setParams(delta_.x, 0, std::max(0, columns - size_.x), std::max(1, size_.x / 2), 1);
    }
    if (vScrollBar_)
        vScrollBar_->setParams(delta_.y, 0, std::max(lastTopLine(), delta_.y), std::max(1, size_.y - 1), 1);
    updatingScrollBars_ = false;
}

void Editor::afterChange() {
    int line = static_cast<int>(model_.cursorLine());
    int column = model_.cursorColumn();
    // Relative to the view, so it is negative or beyond the size when the text is scrolled away
    // from the cursor.
    cursor_ = {column - delta_.x, line - delta_.y};
    setState(sfCursorIns, model_.overwrite());
    updateScrollBars();
    if (indicator_) indicator_->setValue({column + 1, line + 1}, model_.modified());
    updateCommands();
    drawView();
}

// ---- drawing ------------------------------------------------------------------------

void Editor::drawLine(DrawBuffer& line, std::size_t& pos, uint8_t normal, uint8_t selected) const {
    int width = line.width();
    line.fill(0, width, ' ', normal);
    if (pos == pastEnd) return;
    const TextBuffer& text = model_.text();
    std::size_t end = text.lineEnd(pos);
    std::size_t selStart = model_.selectionStart(), selEnd = model_.selectionEnd();
    int right = delta_.x + width;
    int column = 0;
    for (std::size_t p = pos; p < end && column < right; ++p) {
        uint8_t ch = text.at(p);
        uint8_t attr = p >= selStart && p < selEnd ? selected : normal;
        // A tab runs to the next multiple of tabWidth: if that is 8, a tab at column 3 ends at 8
        // and one at column 8 ends at 16. Counting starts at the line start, not at delta_.x, so
        // the stops hold still when scrolling sideways.
        int next = ch == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
        // Each column is tested by itself, so a tab cut by the left edge still fills its visible
        // part.
        for (; column < next; ++column)
            if (column >= delta_.x && column < right) {
                line[column - delta_.x].ch = ch == '\t' ? ' ' : ch;
                line[column - delta_.x].attr = attr;
            }
    }
    // A length of 0 means no line break follows, so this was the last line. Otherwise pos moves on
    // to the next line, and draw() looks up a line number only once.
    std::size_t brk = text.breakLength(end);
    pos = brk ? end + brk : pastEnd;
}

void Editor::draw() {
    uint8_t normal = getColor(ecText), selected = getColor(ecSelected);
    std::size_t pos = model_.lineStartOfNumber(static_cast<std::size_t>(delta_.y));
    if (static_cast<std::size_t>(delta_.y) >= model_.text().lineCount()) pos = pastEnd;
    DrawBuffer line(size_.x);
    for (int y = 0; y < size_.y; ++y) {
        drawLine(line, pos, normal, selected);
        writeLine(0, y, size_.x, 1, line);
    }
}

// ---- events -------------------------------------------------------------------------

void Editor::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case evKeyDown:
        if (handleKey(event)) clearEvent(event);
        break;
    case evPaste:
        if (!model_.insertPasted(event.text)) reportNoMemory();
        trackCursor();
        afterChange();
        clearEvent(event);
        break;
    case evCommand:
        if (handleCommand(event.message.command)) clearEvent(event);
        break;
    case evBroadcast:
        if (event.message.command == cmScrollBarChanged && !updatingScrollBars_ &&
            (event.message.infoPtr == hScrollBar_ || event.message.infoPtr == vScrollBar_)) {
            // A missing scroll bar leaves its own direction as it is.
            scrollTo(hScrollBar_ ? hScrollBar_->value() : delta_.x, vScrollBar_ ? vScrollBar_->value() : delta_.y);
        }
        break;
    case evMouseDown:
    case evMouseWheel: handleMouse(event); break;
    default: break;
    }
}

bool Editor::handleCommand(uint16_t command) {
    switch (command) {
    case cmCut: cut(); return true;
    case cmCopy: copy(); return true;
    case cmPaste: paste(); return true;
    case cmClear: clear(); return true;
    case cmUndo: undo(); return true;
    case cmFind: find(); return true;
    case cmReplace: replace(); return true;
    case cmSearchAgain: searchAgain(); return true;
    default: return false;
    }
}

namespace {

using Move = EditorModel::Move;

struct KeyMove {
    uint16_t key;
    Move move;
};

// Keys that are one model move each. The page keys are handled apart because they scroll the view
// as well.
constexpr KeyMove keyMoves[] = {
    // clang-format off
    {kbLeft,      Move::left},
    {kbRight,     Move::right},
    {kbUp,        Move::up},
    {kbDown,      Move::down},
    {kbCtrlLeft,  Move::wordLeft},
    {kbCtrlRight, Move::wordRight},
    {kbHome,      Move::lineStart},
    {kbEnd,       Move::lineEnd},
    {kbCtrlPgUp,  Move::textStart},
    {kbCtrlHome,  Move::textStart},
    {kbCtrlPgDn,  Move::textEnd},
    {kbCtrlEnd,   Move::textEnd},
    // clang-format on
};

}  // namespace

bool Editor::handleKey(Event& event) {
    bool select = event.key.shiftState & kbShift;
    std::optional<bool> changed = moveByKey(event.key.keyCode, select);
    if (!changed) changed = editByKey(event.key);
    // Three outcomes: no value passes the key on unhandled, false is a change refused for its
    // size, true is done. A refused key still counts as handled.
    if (!changed) return false;
    if (!*changed) reportNoMemory();
    trackCursor();
    afterChange();
    return true;
}

// Cursor keys (Shift selects), pages and Ins; nothing when the key is none of them.
std::optional<bool> Editor::moveByKey(uint16_t key, bool select) {
    for (const KeyMove& k : keyMoves)
        if (k.key == key) {
            model_.move(k.move, select);
            return true;
        }
    if (key == kbPgUp || key == kbPgDn) {
        // A page is one line less than the view, so 25 rows move by 24 and one line stays visible.
        int lines = std::max(1, size_.y - 1) * (key == kbPgUp ? -1 : 1);
        model_.moveLines(lines, select);
        // The view moves along with the cursor, which thus keeps its row unless the clamp cuts the
        // scroll short.
        delta_.y = std::clamp(delta_.y + lines, 0, lastTopLine());
        return true;
    }
    if (key == kbIns) {
        model_.toggleOverwrite();
        return true;
    }
    return std::nullopt;
}

// Changes of the text: false when refused for its size, nothing when the key
// is not an editing key.
std::optional<bool> Editor::editByKey(const KeyEvent& key) {
    switch (key.keyCode) {
    case kbEnter: return model_.newLine();
    case kbBack: return model_.backspace();
    case kbDel: return model_.deleteForward();
    case kbTab: return model_.type('\t');
    case kbCtrlY: return model_.deleteLine();
    // These five keys report true whatever came of them; undo() shows its own message.
    case kbCtrlIns: copy(); return true;
    case kbShiftIns: paste(); return true;
    case kbShiftDel: cut(); return true;
    case kbCtrlDel: clear(); return true;
    case kbAltBack: undo(); return true;
    default: break;
    }
    uint8_t ch = key.charCode();
    // Control characters, DEL and Ctrl or Alt combinations are not typed. Shift is allowed, and
    // codes from 0x80 up are text.
    if (ch < 0x20 || ch == 0x7F || (key.shiftState & (kbCtrlShift | kbAltShift))) return std::nullopt;
    return model_.type(ch);
}

std::size_t Editor::positionAt(Point local) const {
    int line = std::max(0, delta_.y + local.y);
    std::size_t start = model_.lineStartOfNumber(static_cast<std::size_t>(line));
    return model_.positionAtColumn(start, std::max(0, delta_.x + local.x));
}

void Editor::handleMouse(Event& event) {
    if (event.what == evMouseWheel) {
        // Three lines per wheel step, with the cursor left in its place in the text.
        scrollTo(delta_.x, delta_.y + wheelLines * event.mouse.wheel);
        clearEvent(event);
        return;
    }
    Point local = makeLocal(event.mouse.where);
    if (event.mouse.doubleClick) {
        model_.selectWordAt(positionAt(local));
        afterChange();
        clearEvent(event);
        return;
    }
    model_.moveTo(positionAt(local), event.mouse.shiftState & kbShift);
    afterChange();
    // evMouseAuto is accepted too, so holding the mouse still beyond an edge goes on scrolling.
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        local = makeLocal(event.mouse.where);
        // dragging beyond the edges scrolls
        if (local.y < 0 || local.y >= size_.y || local.x < 0 || local.x >= size_.x) {
            int dy = local.y < 0 ? -1 : local.y >= size_.y ? 1 : 0;
            int dx = local.x < 0 ? -1 : local.x >= size_.x ? 1 : 0;
            scrollTo(delta_.x + dx, delta_.y + dy);
        }
        // Clamped after the scroll: in 20 rows, a pointer at row 22 scrolls one line and then
        // selects up to row 19, the line just revealed.
        local.x = std::clamp(local.x, 0, size_.x - 1);
        local.y = std::clamp(local.y, 0, size_.y - 1);
        model_.moveTo(positionAt(local), true);
        afterChange();
    }
    clearEvent(event);
}

void Editor::undo() {
    // Having nothing to undo is no failure, so it must not reach the message below.
    if (!model_.canUndo()) return;
    if (!model_.undo()) reportNoMemory();
    trackCursor();
    afterChange();
}

}  // namespace tui
