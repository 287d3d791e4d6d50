/*
 * Gives a group of views a border, a title and the means to move, resize, zoom and close it. The
 * Frame, a subview of its Window, draws the border from the window's state and flags and turns
 * mouse presses on it into drags, zooms or posted commands. Window::handleEvent lets its subviews
 * act first, then runs the commands, Tab keys and number selection left over. The flags decide
 * both which icons are drawn and which actions work, so the two sides must agree.
 */
#include "tui/controls/window.h"

#include <algorithm>

#include "tui/controls/scroll_bar.h"
#include "tui/terminal/box_chars.h"
#include "tui/views/palettes.h"

namespace tui {

namespace {

// The bottom edge reuses top and both vertical edges use side.
struct FrameChars {
    uint8_t topLeft, top, topRight, side, bottomLeft, bottomRight;
};
constexpr FrameChars singleFrame{boxTopLeft, boxHorizontal, boxTopRight, boxVertical, boxBottomLeft, boxBottomRight};
constexpr FrameChars doubleFrame{boxDoubleTopLeft,  boxDoubleHorizontal, boxDoubleTopRight,
                                 boxDoubleVertical, boxDoubleBottomLeft, boxDoubleBottomRight};

constexpr uint8_t closeIcon = blockSmall;    // [■]
constexpr uint8_t zoomIcon = arrowUp;        // [↑]
constexpr uint8_t unzoomIcon = arrowUpDown;  // [↕]

// The cast is unchecked, so a Frame may only be inserted into a Window.
Window* frameOwner(const Frame* frame) { return static_cast<Window*>(frame->owner()); }

// The window palette's entries the frame uses.
enum FrameColour { fcPassive = 1, fcActive = 2, fcIcons = 3, fcText = 6 };

struct FrameLook {
    // A reference, so it must be bound to one of the constant sets above and never to a temporary.
    const FrameChars& chars;
    uint8_t frame, icon;
    bool icons;
};

// Double lines while active, single while passive or dragged; icons only
// while active and still.
FrameLook lookOf(const Frame& f) {
    Window* w = frameOwner(&f);
    bool active = w->getState(sfActive);
    bool dragging = w->getState(sfDragging);
    return {active && !dragging ? doubleFrame : singleFrame,
            f.getColor(dragging ? fcIcons
                       : active ? fcActive
                                : fcPassive),
            f.getColor(fcIcons), active && !dragging};
}

// The title centred, the window's number, the close and zoom icons.
void drawTopRow(DrawBuffer& line, const Frame& f, const FrameLook& look) {
    Window* w = frameOwner(&f);
    int width = f.size().x;
    line.fill(0, width, look.chars.top, look.frame);
    line[0] = {look.chars.topLeft, look.frame};
    line[width - 1] = {look.chars.topRight, look.frame};
    int titleRoom = width - 12;
    std::string title = w->getTitle(titleRoom > 0 ? titleRoom : 0);
    // The blanks on both sides count in the centring: a title of 10 in a width of 40 starts at (40
    // - 10 - 2) / 2 = 14, with the blank first.
    if (!title.empty()) line.putText((width - int(title.size()) - 2) / 2, " " + title + " ", look.frame);
    // The number has a single cell, so only 1 to 9 are shown. At width 40 it stands at 37, or at
    // 33 when the zoom icon takes 35 to 37.
    if (w->number() > 0 && w->number() < 10 && width > 12) {
        int x = width - 3 - ((w->flags & wfZoom) ? 4 : 0);
        line[x] = {uint8_t('0' + w->number()), look.frame};
    }
    if (!look.icons) return;
    // The close icon covers columns 2 to 4 and the zoom icon width - 5 to width - 3.
    // Frame::handleEvent tests the same columns, so change both together.
    if ((w->flags & wfClose) && width > 6) {
        line.putText(2, "[ ]", look.frame);
        line[3] = {closeIcon, look.icon};
    }
    if ((w->flags & wfZoom) && width > 10) {
        line.putText(width - 5, "[ ]", look.frame);
        line[width - 4] = {w->isZoomed() ? unzoomIcon : zoomIcon, look.icon};
    }
}

// The bottom line, with the resize corner of a window that can grow.
void drawBottomRow(DrawBuffer& line, const Frame& f, const FrameLook& look) {
    int width = f.size().x;
    line.fill(0, width, look.chars.top, look.frame);
    line[0] = {look.chars.bottomLeft, look.frame};
    line[width - 1] = {look.chars.bottomRight, look.frame};
    if (look.icons && (frameOwner(&f)->flags & wfGrow) && width > 2) {
        // The corner is drawn with single lines even on the double frame, which sets it apart. Its
        // two cells are the ones Frame::handleEvent accepts for resizing.
        line[width - 2] = {singleFrame.top, look.icon};
        line[width - 1] = {singleFrame.bottomRight, look.icon};
    }
}

}  // namespace

// ---- Frame ---------------------------------------------------------------------

Frame::Frame(const Rect& bounds) : View(bounds) { growMode = gfGrowHiX | gfGrowHiY; }

void Frame::draw() {
    FrameLook look = lookOf(*this);
    DrawBuffer line(size_.x);
    drawTopRow(line, *this, look);
    writeLine(0, 0, size_.x, 1, line);

    // One row with the two side edges serves for the size_.y - 2 rows between top and bottom, and
    // it also blanks the window's interior.
    line.fill(0, size_.x, ' ', getColor(fcText));
    line[0] = {look.chars.side, look.frame};
    line[size_.x - 1] = {look.chars.side, look.frame};
    writeLine(0, 1, size_.x, size_.y - 2, line);

    drawBottomRow(line, *this, look);
    writeLine(0, size_.y - 1, size_.x, 1, line);
}

void Frame::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what != evMouseDown) return;
    Window* w = frameOwner(this);
    Point p = makeLocal(event.mouse.where);
    // The icons and the resize corner are drawn only on an active window, so they react only
    // there.
    bool active = w->getState(sfActive);
    auto trackIcon = [&](int x0, uint16_t command) {
        // The icon acts when the button is released over it.
        Point at = p;
        while (mouseEvent(event, evMouseMove | evMouseAuto)) at = makeLocal(event.mouse.where);
        if (event.what == evMouseUp) at = makeLocal(event.mouse.where);
        // The command carries the window, and isOwnCommand() uses that to keep other windows from
        // acting on it.
        if (at.y == 0 && at.x >= x0 && at.x < x0 + 3) putEvent(Event::command(command, w));
        clearEvent(event);
    };
    if (p.y == 0) {
        if (active && (w->flags & wfClose) && p.x >= 2 && p.x <= 4) return trackIcon(2, cmClose);
        if (active && (w->flags & wfZoom) && p.x >= size_.x - 5 && p.x <= size_.x - 3)
            return trackIcon(size_.x - 5, cmZoom);
        // Tested after the icons, so a double click on a working icon does not zoom, and before
        // the move, which would otherwise take the press. The window need not be active.
        if (event.mouse.doubleClick && (w->flags & wfZoom)) {
            w->zoom();
            clearEvent(event);
            return;
        }
        if (w->flags & wfMove) {
            Point min, max;
            w->sizeLimits(min, max);
            w->dragView(event, w->dragMode | dmDragMove, w->owner()->extent(), min, max);
        }
        clearEvent(event);
    } else if (active && (w->flags & wfGrow) && p.y == size_.y - 1 && p.x >= size_.x - 2) {
        Point min, max;
        w->sizeLimits(min, max);
        w->dragView(event, w->dragMode | dmDragGrow, w->owner()->extent(), min, max);
    }
}

// ---- Window --------------------------------------------------------------------

Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), title_(std::move(title)), number_(number), zoomRect_(bounds) {
    state_ |= sfShadow;
    options |= ofSelectable | ofTopSelect | ofFirstClick;
    growMode = gfGrowAll | gfGrowRel;
    eventMask |= evBroadcast | evMouse;
    // The frame covers the whole window; insert() makes the window its owner, which frameOwner()
    // relies on.
    frame_ = new Frame(extent());
    insert(frame_);
}

// With maxWidth 10, the 17 characters of "/src/lib/main.cpp" become "...ain.cpp": three dots and
// the last 7. At 3 or less there is no room for dots and text, so the start is cut out instead.
std::string Window::getTitle(int maxWidth) const {
    if (int(title_.size()) <= maxWidth) return title_;
    if (maxWidth <= 3) return title_.substr(0, std::max(0, maxWidth));
    // A long title (a full path) keeps its end.
    return "..." + title_.substr(title_.size() - (maxWidth - 3));
}

void Window::close() {
    // valid() can refuse the closing, and a window without an owner has nobody to destroy it.
    if (!valid(cmClose) || !owner()) return;
    // The window must not be used after this call.
    owner()->destroy(this);
}

void Window::cancelOrClose() {
    // A modal window is not destroyed here; it only ends its modal state with cmCancel as the
    // result.
    if (getState(sfModal))
        endModal(cmCancel);
    else
        close();
}

// Judged by size alone, with no stored flag, so a window dragged to its owner's full size counts
// as zoomed too.
bool Window::isZoomed() const { return owner() && size_ == owner()->size(); }

void Window::zoom() {
    if (!owner()) return;
    if (!isZoomed()) {
        // Saved before locate() changes the bounds, since the next zoom() returns to this
        // rectangle.
        zoomRect_ = bounds();
        locate(owner()->extent());
    } else {
        locate(zoomRect_);
    }
}

ScrollBar* Window::standardScrollBar(bool vertical) {
    // In a window of 40 by 12 the vertical bar fills column 39 from row 1 to 10, and the
    // horizontal one row 11 from column 2 to 37, clear of the resize corner.
    Rect r = vertical ? Rect(size_.x - 1, 1, size_.x, size_.y - 1) : Rect(2, size_.y - 1, size_.x - 2, size_.y);
    auto* bar = new ScrollBar(r);
    // Growing both the low and the high edge across the bar keeps it one cell thick while it
    // follows the border. subviewArea() also recognises the bars by gfGrowLoX and gfGrowLoY.
    bar->growMode = vertical ? uint8_t(gfGrowLoX | gfGrowHiX | gfGrowHiY) : uint8_t(gfGrowLoY | gfGrowHiX | gfGrowHiY);
    insert(bar);
    return bar;
}

void Window::sizeMoveByKeys() {
    if (!(flags & (wfMove | wfGrow)) || !owner()) return;
    Point min, max;
    sizeLimits(min, max);
    uint8_t mode = dragMode;
    if (flags & wfMove) mode |= dmDragMove;
    if (flags & wfGrow) mode |= dmDragGrow;
    // dragView() needs an event to start from; a key event takes the place of the mouse press that
    // Frame::handleEvent passes.
    Event keys = Event::keyDown(kbNoKey);
    dragView(keys, mode, owner()->extent(), min, max);
}

void Window::handleEvent(Event& event) {
    // Subviews come first, so a control that uses Tab itself can clear the key before the window
    // moves the selection.
    Group::handleEvent(event);
    if (event.what == evCommand) {
        runWindowCommand(event);
    } else if (event.what == evKeyDown) {
        if (event.key.keyCode == kbTab || event.key.keyCode == kbShiftTab) {
            selectNext(event.key.keyCode == kbShiftTab);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
        focusIfNumbered(event);
    }
}

// Commands of this window's own views (a Close button) count as its own.
bool Window::isOwnCommand(const Event& event) const {
    void* from = event.message.infoPtr;
    // Only direct subviews are searched; a sender nested deeper is not counted as the window's
    // own.
    return from == nullptr || from == this || std::find(subviews().begin(), subviews().end(), from) != subviews().end();
}

void Window::runWindowCommand(Event& event) {
    struct Action {
        uint16_t command;
        uint8_t needsFlags;
        void (Window::*run)();
    };
    // clang-format off
    static constexpr Action actions[] = {
        {cmResize, wfMove | wfGrow, &Window::sizeMoveByKeys},
        {cmClose,  wfClose,         &Window::cancelOrClose},
        {cmZoom,   wfZoom,          &Window::zoom},
    };
    // clang-format on
    for (const Action& action : actions) {
        // One of the needed flags is enough, so cmResize also works in a window that can move but
        // not grow.
        if (event.message.command == action.command && (flags & action.needsFlags) && isOwnCommand(event)) {
            // Cleared before the action runs, because closing may destroy the window and no member
            // may be touched afterwards.
            clearEvent(event);
            (this->*action.run)();
            // Leaving at once also keeps the loop from reading flags of a window that may be gone.
            return;
        }
    }
}

void Window::focusIfNumbered(Event& event) {
    // Unnumbered windows are ruled out first, so a broadcast carrying wnNoNumber does not pick one
    // of them.
    if (number_ != wnNoNumber && event.message.infoLong == number_ && getState(sfVisible) && (options & ofSelectable)) {
        focus();
        clearEvent(event);
    }
}

void Window::setState(uint16_t flag, bool enable) {
    Group::setState(flag, enable);
    // A selected window also becomes active, which switches the frame to double lines and shows
    // its icons. The qualified call avoids entering this override again.
    if (flag & sfSelected) Group::setState(sfActive, enable);
}

void Window::sizeLimits(Point& min, Point& max) const {
    View::sizeLimits(min, max);
    // Replaces the minimum from View::sizeLimits but keeps its maximum.
    min = {16, 6};
    // Equal limits pin the size, so a window without wfGrow can still be moved by the same drag
    // code.
    if (!(flags & wfGrow)) min = max = size_;
}

Rect Window::subviewArea(const View& view) const {
    // The frame is tested first because it needs the border cells; views without the low grow
    // flags are kept inside the border.
    if (&view == frame_) return extent();
    if (view.growMode & gfGrowLoX) return Rect(0, 1, size_.x, size_.y - 1);  // the right side, between corners
    if (view.growMode & gfGrowLoY) return Rect(1, 0, size_.x - 2, size_.y);  // the bottom, short of the resize corner
    return extent().grown(-1, -1);
}

Group::OutlineArea Window::outlineArea() const {
    // The same test as in lookOf(), so the joints have double or single lines to match the frame
    // they meet.
    bool active = getState(sfActive) && !getState(sfDragging);
    OutlineArea out{extent().grown(-1, -1)};
    out.leftJoint = active ? boxDoubleTeeRight : boxTeeRight;
    out.rightJoint = active ? boxDoubleTeeLeft : boxTeeLeft;
    out.jointAttr = getColor(active ? fcActive : fcPassive);
    return out;
}

std::span<const uint8_t> Window::getPalette() const {
    switch (palette) {
    case WindowPalette::cyan: return palettes::cyanWindow;
    case WindowPalette::gray: return palettes::grayWindow;
    // Blue leaves the switch for the final return, which also serves a value outside the
    // enumeration.
    case WindowPalette::blue: break;
    }
    return palettes::blueWindow;
}

}  // namespace tui
