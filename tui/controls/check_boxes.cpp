/*
 * Lays labelled items out in columns and lets the mouse, arrows, Space and hot letters choose
 * among them. Cluster owns the layout, the current item sel_ and the input handling; the derived
 * classes supply the icon and, through mark(), press() and movedTo(), the meaning of value_. Input
 * first goes through moveTo() and then press(), except Space, which presses the current item.
 * Drawing and hit-testing both place items with column(), so they agree.
 */
#include "tui/controls/check_boxes.h"

#include <algorithm>
#include <cctype>

#include "tui/views/group.h"
#include "tui/views/palettes.h"

namespace tui {

enum ClusterColour { ccNormal = 1, ccSelected, ccHot, ccDisabled };

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items) : View(bounds), items_(std::move(items)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state_ |= sfCursorVis;
    // Column 2 is the cell between the brackets, where the mark goes.
    cursor_ = {2, 0};
}

void Cluster::setData(const DataField& field) {
    // A field holding another type is ignored and the value stays.
    if (auto* v = std::get_if<uint32_t>(&field)) setValue(*v);
}

// Items run down the rows, then on into the next column.
int Cluster::column(int item) const {
    // At least 1, because a height of 0 would divide by zero in the next line.
    int rows = std::max(1, size_.y);
    int col = item / rows, x = 0;
    for (int c = 0; c < col; ++c) {
        int widest = 0;
        // Each earlier column is as wide as its widest text plus 6: five cells of box and one of
        // gap. With 2 rows and texts 4 and 7 wide in the first column, item 2 starts at x = 13.
        for (int i = c * rows; i < std::min(int(items_.size()), (c + 1) * rows); ++i)
            widest = std::max(widest, hotTextWidth(items_[i]) + 6);
        x += widest;
    }
    return x;
}

int Cluster::itemAt(Point global) const {
    Point p = makeLocal(global);
    if (!extent().contains(p)) return -1;
    int rows = std::max(1, size_.y);
    // Backwards, so the rightmost column that starts at or before the point wins; forwards, the
    // first column would take clicks meant for later ones. Blank cells after a text count as its
    // item.
    for (int i = int(items_.size()) - 1; i >= 0; --i)
        if (i % rows == p.y && p.x >= column(i)) return i;
    return -1;
}

void Cluster::drawBoxes(std::string_view icon, char marker) {
    bool disabled = getState(sfDisabled);
    uint8_t normal = getColor(disabled ? ccDisabled : ccNormal);
    uint8_t selected = getColor(ccSelected), hot = getColor(ccHot);
    int rows = std::max(1, size_.y);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on " " + icon + " ".
    std::string box(1, ' ');
    box.append(icon).push_back(' ');
    for (int y = 0; y < size_.y; ++y) {
        DrawBuffer line(size_.x);
        line.fill(0, size_.x, ' ', normal);
        for (int i = y; i < int(items_.size()); i += rows) {
            int x = column(i);
            bool focusedItem = i == sel_ && getState(sfFocused);
            uint8_t attr = focusedItem ? selected : normal;
            line.putText(x, box, attr);
            if (mark(i)) line[x + 2] = {uint8_t(marker), attr};
            line.putHotText(x + 5, items_[i], attr, focusedItem ? attr : hot);
        }
        writeLine(0, y, size_.x, 1, line);
    }
    // Puts the cursor on the current item's mark for the next time it is shown.
    cursor_ = {column(sel_) + 2, sel_ % rows};
}

void CheckBoxes::draw() { drawBoxes("[ ]", 'X'); }

void RadioButtons::draw() { drawBoxes("( )", 0x07); }

void Cluster::handleEvent(Event& event) {
    View::handleEvent(event);
    // An empty cluster stops here: moveTo() would clamp to an upper bound of -1, below its lower
    // one.
    if (items_.empty()) return;
    if (event.what == evMouseDown) {
        trackMouse(event);
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        if (moveByKey(event.key) || pressByHotLetter(event.key)) clearEvent(event);
    }
}

void Cluster::moveTo(int item) {
    // The hook runs after sel_ is set and before the redraw, so a value changed by the move is
    // already on screen.
    sel_ = std::clamp(item, 0, int(items_.size()) - 1);
    movedTo(sel_);
    drawView();
}

// An item is pressed when the button goes up on the item it went down on.
void Cluster::trackMouse(Event& event) {
    int i = itemAt(event.mouse.where);
    // Only waits for the release; the event then carries the position tested below.
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
    }
    if (i >= 0 && itemAt(event.mouse.where) == i) {
        moveTo(i);
        press(i);
        // moveTo() drew before press() changed the value, so draw once more.
        drawView();
    }
}

// While focused: the arrows move (Up and Down wrap, Left and Right change
// column), Space presses the item.
bool Cluster::moveByKey(const KeyEvent& key) {
    Group* group = owner();
    if (!group || group->phase() != Phase::focused || !getState(sfFocused)) return false;
    int n = int(items_.size()), rows = std::max(1, size_.y);
    switch (key.keyCode) {
    case kbUp: moveTo(sel_ > 0 ? sel_ - 1 : n - 1); return true;
    case kbDown: moveTo(sel_ + 1 < n ? sel_ + 1 : 0); return true;
    // A step past the first or last column stays put but still uses up the key. With 3 rows and 7
    // items, Right goes from 2 to 5, and from 5 nowhere.
    case kbLeft: moveTo(sel_ - rows >= 0 ? sel_ - rows : sel_); return true;
    case kbRight: moveTo(sel_ + rows < n ? sel_ + rows : sel_); return true;
    }
    if (key.charCode() != ' ') return false;
    press(sel_);
    drawView();
    return true;
}

// Alt+hot letter from anywhere, the letter alone once the focused control
// declined it: focuses the cluster and presses the item.
bool Cluster::pressByHotLetter(const KeyEvent& key) {
    Group* group = owner();
    for (int i = 0; i < int(items_.size()); ++i) {
        char hot = hotLetter(items_[i]);
        if (!hot) continue;
        bool byAlt = key.keyCode == altCodeOf(hot);
        // The typed letter is raised to upper case before the comparison. When two items share a
        // hot letter, the earlier one gets it.
        bool byLetter = group && key.charCode() != 0 && std::toupper(key.charCode()) == hot &&
                        (group->phase() == Phase::postProcess || getState(sfFocused));
        if (byAlt || byLetter) {
            focus();
            moveTo(i);
            press(i);
            drawView();
            return true;
        }
    }
    return false;
}

std::span<const uint8_t> Cluster::getPalette() const { return palettes::cluster; }

}  // namespace tui
