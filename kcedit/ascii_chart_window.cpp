/*
 * Builds a small window from two views that do not know each other. The grid turns a key or the
 * mouse into a cursor position and broadcasts the code there through its owner; the info line
 * keeps the last code it received and redraws itself. The grid stores no code of its own: its
 * cursor is the whole selection.
 */
#include "kcedit/ascii_chart_window.h"

#include "kcedit/commands.h"
#include "kcedit/texts.h"
#include "kcedit/value_format.h"

namespace kcedit {

namespace {

using namespace tui;

constexpr int gridColumns = 32;
constexpr int gridRows = 8;
constexpr int textColour = 6;  // the window palette's text entry

// Inside the frame: the grid on top, one free row, the info line at the bottom.
const Rect windowBounds(0, 0, gridColumns + 2, gridRows + 4);
// The second corner lies just outside a rectangle. The window is 34 by 12, the grid takes rows 1
// to 8, row 9 stays free and the info line has row 10.
const Rect gridBounds(1, 1, 1 + gridColumns, 1 + gridRows);
const Rect infoBounds(1, gridRows + 2, 1 + gridColumns, gridRows + 3);

}  // namespace

CharGrid::CharGrid(const Rect& bounds) : View(bounds) {
    options |= ofSelectable | ofFramed;
    blockCursor();
    showCursor();
}

void CharGrid::draw() {
    uint8_t colour = getColor(textColour);
    for (int y = 0; y < size_.y; ++y) {
        DrawBuffer line(size_.x);
        line.fill(0, size_.x, ' ', colour);
        // Row 2, column 1 holds 32 * 2 + 1 = 65, the letter A.
        for (int x = 0; x < size_.x && x < gridColumns; ++x) line[x].ch = static_cast<uint8_t>(gridColumns * y + x);
        writeLine(0, y, size_.x, 1, line);
    }
}

void CharGrid::moveCursorByKey(uint16_t keyCode) {
    Point at = cursor_;
    switch (keyCode) {
    case kbHome: at = {0, 0}; break;
    case kbEnd: at = {size_.x - 1, size_.y - 1}; break;
    case kbUp:
        if (at.y > 0) --at.y;
        break;
    case kbDown:
        if (at.y < size_.y - 1) ++at.y;
        break;
    case kbLeft:
        if (at.x > 0) --at.x;
        break;
    case kbRight:
        if (at.x < size_.x - 1) ++at.x;
        break;
    default: {
        // A character key jumps to its own cell: A is 65, so column 65 % 32 = 1 and row 65 / 32 =
        // 2. A key code whose low byte is 0 goes to the top left cell.
        int code = keyCode & 0xFF;
        at = {code % gridColumns, code / gridColumns};
    }
    }
    setCursor(at.x, at.y);
}

void CharGrid::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        do {
            // While the button is held the pick follows the mouse; positions outside the grid are
            // passed over without ending the loop, so the cursor stays on a real cell.
            if (mouseInView(event.mouse.where)) {
                Point at = makeLocal(event.mouse.where);
                setCursor(at.x, at.y);
                charPicked();
            }
        } while (mouseEvent(event, evMouseMove));
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        moveCursorByKey(event.key.keyCode);
        charPicked();
        clearEvent(event);
    }
}

void CharGrid::charPicked() {
    message(owner(), evBroadcast, cmCharPicked, nullptr, gridColumns * cursor_.y + cursor_.x);
}

CharInfoLine::CharInfoLine(const Rect& bounds) : View(bounds) {
    options |= ofFramed;
    // The picked code arrives as a broadcast, so this class of event is added to those the view
    // accepts.
    eventMask |= evBroadcast;
}

void CharInfoLine::draw() {
    uint8_t colour = getColor(textColour);
    // One value is enough, because the format goes back to it for the decimal and the hexadecimal
    // form.
    const uint32_t values[] = {selectedCode_};
    std::string text = formatValues(texts::chartReport, values);
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, ' ', colour);
    line.putText(0, text, colour);
    writeLine(0, 0, size_.x, 1, line);
}

void CharInfoLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmCharPicked) {
        selectedCode_ = static_cast<uint32_t>(event.message.infoLong);
        drawView();
    }
}

AsciiChartWindow::AsciiChartWindow() : Window(windowBounds, std::string(texts::chartTitle), wnNoNumber) {
    flags = wfMove | wfClose;
    palette = WindowPalette::gray;
    infoLine_ = new CharInfoLine(infoBounds);
    insert(infoLine_);
    auto* grid = new CharGrid(gridBounds);
    insert(grid);
    // Selected after it has been inserted, so that the keys go to the grid as soon as the window
    // is used.
    grid->select();
}

}  // namespace kcedit
