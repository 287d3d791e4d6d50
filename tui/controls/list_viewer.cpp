/*
 * Keeps one item focused while keys, mouse, wheel or a vertical scroll bar move the focus. These
 * routes meet in focusItem, which clamps the index, scrolls topItem_ when needed, passes the
 * position to the bar and redraws. Items run down one column and then into the next, and drawing
 * and mouse lookup use the same formula for this. ListBox supplies the texts from a vector, which
 * must be stored before the range is set because setting it redraws.
 */
#include "tui/controls/list_viewer.h"

#include <algorithm>

#include "tui/controls/scroll_bar.h"
#include "tui/terminal/box_chars.h"
#include "tui/views/group.h"
#include "tui/views/palettes.h"

namespace tui {

enum ListColour { lcNormal = 1, lcFocused, lcSelected, lcDivider };

// columns is raised to at least 1 because draw() and itemAtMouse() divide by it.
ListViewer::ListViewer(const Rect& bounds, int columns, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), columns_(std::max(1, columns)), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast | evMouseWheel;
    updateScrollBars();
}

// An empty list keeps focused_ at 0 although no such item exists, so code that uses the focused
// item must compare it with range_ first.
void ListViewer::setRange(int count) {
    range_ = std::max(0, count);
    focused_ = std::clamp(focused_, 0, std::max(0, range_ - 1));
    topItem_ = std::clamp(topItem_, 0, std::max(0, range_ - 1));
    focusItem(focused_);
}

// An index outside the list is clamped, so callers can add or subtract a step without checking the
// ends.
void ListViewer::focusItem(int item) {
    focused_ = std::clamp(item, 0, std::max(0, range_ - 1));
    int visible = std::max(1, visibleCount());
    if (focused_ < topItem_) topItem_ = columns_ == 1 ? focused_ : focused_ - focused_ % std::max(1, size_.y);
    // With several columns topItem_ moves by whole columns. With 5 rows, 2 columns and topItem_ 0,
    // focusing item 12 gives 12 - 2 - 5 = 5, so items 5 to 14 show and 12 stands in the right
    // column.
    if (focused_ >= topItem_ + visible)
        topItem_ = columns_ == 1 ? focused_ - visible + 1
                                 : focused_ - focused_ % std::max(1, size_.y) - size_.y * (columns_ - 1);
    topItem_ = std::max(0, topItem_);
    updateScrollBars();
    drawView();
}

void ListViewer::updateScrollBars() {
    // The bar's value is the focused index and not topItem_, so dragging its thumb moves the
    // focus.
    if (vScrollBar_) vScrollBar_->setParams(focused_, 0, std::max(0, range_ - 1), std::max(1, visibleCount() - 1), 1);
}

void ListViewer::selectItem(int) { message(owner(), evBroadcast, cmListItemSelected, this); }

void ListViewer::draw() {
    uint8_t normal = getColor(lcNormal), focusedAttr = getColor(lcFocused), selectedAttr = getColor(lcSelected);
    uint8_t divider = getColor(lcDivider);
    bool active = getState(sfSelected | sfActive);
    // The last column takes the cells left over by the division. 25 cells in 3 columns give
    // colWidth 8: columns start at 0, 8 and 16 with widths 7, 7 and 9, and dividers stand at 7 and
    // 15.
    int colWidth = size_.x / columns_;
    for (int y = 0; y < size_.y; ++y) {
        DrawBuffer line(size_.x);
        line.fill(0, size_.x, ' ', normal);
        for (int c = 0; c < columns_; ++c) {
            int item = topItem_ + c * size_.y + y;
            int x = c * colWidth;
            int width = c == columns_ - 1 ? size_.x - x : colWidth - 1;
            if (item < range_) {
                uint8_t attr = item == focused_ ? (active ? focusedAttr : selectedAttr) : normal;
                line.fill(x, width, ' ', attr);
                line.putText(x + 1, getText(item).substr(0, std::max(0, width - 1)), attr);
            }
            if (c < columns_ - 1) line[x + colWidth - 1] = {boxVertical, divider};
        }
        writeLine(0, y, size_.x, 1, line);
    }
}

// A point outside the list is moved to the nearest row and column. The result can still lie past
// the last item, so callers compare it with range_.
int ListViewer::itemAtMouse(Point global) const {
    Point p = makeLocal(global);
    int colWidth = std::max(1, size_.x / columns_);
    int c = std::clamp(p.x / colWidth, 0, columns_ - 1);
    int y = std::clamp(p.y, 0, std::max(0, size_.y - 1));
    return topItem_ + c * size_.y + y;
}

void ListViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        trackMouse(event);
        clearEvent(event);
    } else if (event.what == evMouseWheel) {
        focusItem(focused_ + event.mouse.wheel * 3);
        clearEvent(event);
    } else if (event.what == evKeyDown && getState(sfSelected)) {
        if (moveByKey(event.key)) clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && vScrollBar_ &&
               event.message.infoPtr == vScrollBar_) {
        // focusItem sets focused_ before it updates the bar, so the bar's answering broadcast
        // finds equal values here and the exchange ends.
        if (vScrollBar_->value() != focused_) focusItem(vScrollBar_->value());
    }
}

// A double click selects the item; a press focuses it, and dragging past
// the top or bottom edge moves the focus on.
void ListViewer::trackMouse(Event& event) {
    int item = itemAtMouse(event.mouse.where);
    if (event.mouse.doubleClick) {
        if (item < range_) {
            focusItem(item);
            selectItem(item);
        }
        return;
    }
    if (item < range_) focusItem(item);
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        Point p = makeLocal(event.mouse.where);
        // Beyond an edge the target is counted from focused_, so each event moves the focus by one
        // item and the list scrolls along.
        if (p.y < 0)
            item = focused_ - 1;
        else if (p.y >= size_.y)
            item = focused_ + 1;
        else
            item = itemAtMouse(event.mouse.where);
        if (item >= 0 && item < range_) focusItem(item);
    }
}

// The moving keys (Left and Right only across columns), and Space to select.
bool ListViewer::moveByKey(const KeyEvent& key) {
    int page = std::max(1, visibleCount());
    switch (key.keyCode) {
    case kbUp: focusItem(focused_ - 1); break;
    case kbDown: focusItem(focused_ + 1); break;
    case kbLeft:
        // Returning false leaves the key uncleared, so it stays available to other views.
        if (columns_ == 1) return false;
        focusItem(focused_ - size_.y);
        break;
    case kbRight:
        if (columns_ == 1) return false;
        focusItem(focused_ + size_.y);
        break;
    case kbPgUp: focusItem(focused_ - page); break;
    case kbPgDn: focusItem(focused_ + page); break;
    case kbHome: focusItem(topItem_); break;
    // In an empty list this passes -1, which focusItem raises to 0.
    case kbEnd: focusItem(std::min(range_ - 1, topItem_ + page - 1)); break;
    case kbCtrlPgUp: focusItem(0); break;
    case kbCtrlPgDn: focusItem(range_ - 1); break;
    default:
        // focused_ reaches range_ only in an empty list, where Space has nothing to select.
        if (key.charCode() != ' ' || focused_ >= range_) return false;
        selectItem(focused_);
        break;
    }
    return true;
}

void ListViewer::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfSelected | sfActive | sfVisible)) {
        // The bars are separate views, so they have to be hidden and shown along with the list
        // here.
        if (vScrollBar_) vScrollBar_->setState(sfVisible, getState(sfVisible));
        if (hScrollBar_) hScrollBar_->setState(sfVisible, getState(sfVisible));
    }
}

void ListViewer::changeBounds(const Rect& bounds) {
    View::changeBounds(bounds);
    // A new size changes visibleCount(), so the focused item may need scrolling back into view and
    // the bar a new page step.
    focusItem(focused_);
}

std::span<const uint8_t> ListViewer::getPalette() const { return palettes::listViewer; }

ListBox::ListBox(const Rect& bounds, int columns, ScrollBar* vScrollBar)
    : ListViewer(bounds, columns, nullptr, vScrollBar) {}

void ListBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // The focused index is kept if it is still in range, even when a different string now stands
    // there.
    setRange(int(items_.size()));
}

std::string ListBox::getText(int item) const {
    if (item < 0 || item >= int(items_.size())) return {};
    return items_[item];
}

void ListBox::setData(const DataField& field) {
    // Other kinds of data are ignored. The index is clamped to the present range, so the items
    // must be set before the data.
    if (auto* v = std::get_if<uint32_t>(&field)) focusItem(int(*v));
}

}  // namespace tui
