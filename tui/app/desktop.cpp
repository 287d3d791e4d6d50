/*
 * Manages the windows that lie over a patterned background: it lists them, moves the focus among
 * them and arranges them in an area. The list from windows() runs front to back, and cycling,
 * tiling and cascading all work from a copy of it taken before they change anything. Commands
 * reach the desktop's own switch after the group has had the event.
 */
#include "tui/app/desktop.h"

#include <cmath>

#include "tui/controls/window.h"
#include "tui/terminal/box_chars.h"
#include "tui/views/palettes.h"

namespace tui {

namespace {
constexpr int backgroundPattern = 1;  // the one entry of palettes::background
}  // namespace

Background::Background(const Rect& bounds, uint8_t pattern_) : View(bounds), pattern(pattern_) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void Background::draw() {
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, pattern, getColor(backgroundPattern));
    writeLine(0, 0, size_.x, size_.y, line);
}

std::span<const uint8_t> Background::getPalette() const { return palettes::background; }

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast | evMouse;
    // The pointer is kept because previousWindow() has to push the background behind the windows
    // again.
    background_ = new Background(extent(), shadeMedium);
    insert(background_);
}

std::vector<Window*> Desktop::windows() const {
    std::vector<Window*> list;
    // The subviews are stored back to front, so they are walked in reverse; the cast drops the
    // background and other views that are not windows.
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        auto* w = dynamic_cast<Window*>(*it);
        if (w && w->getState(sfVisible) && (w->options & ofSelectable)) list.push_back(w);
    }
    return list;
}

Window* Desktop::activeWindow() const {
    // The cast also gives null when there is no current view.
    auto* w = dynamic_cast<Window*>(current());
    return w && w->getState(sfVisible) ? w : nullptr;
}

void Desktop::selectWindow(Window* window) {
    if (window && window->getState(sfVisible)) window->focus();
}

void Desktop::nextWindow() {
    std::vector<Window*> list = windows();
    // Focusing the rearmost window is what brings it forward; with fewer than two windows there is
    // nothing to cycle.
    if (list.size() > 1) selectWindow(list.back());
}

void Desktop::previousWindow() {
    std::vector<Window*> list = windows();
    if (list.size() < 2) return;
    // The front window goes behind all others (the background stays at the back).
    Window* front = list.front();
    // With A, B, C from the front, A goes to the back and B, still list[1] in the copy, gets the
    // focus.
    sendToBack(front);
    sendToBack(background_);
    selectWindow(list[1]);
}

namespace {

std::vector<Window*> growable(const std::vector<Window*>& list) {
    std::vector<Window*> out;
    for (Window* w : list)
        if (w->flags & wfGrow) out.push_back(w);
    return out;
}

}  // namespace

void Desktop::tile(const Rect& area) {
    std::vector<Window*> list = growable(windows());
    int n = int(list.size());
    if (n == 0 || area.empty()) return;
    // A near-square grid; the later columns hold one row more when n does not divide.
    int cols = int(std::ceil(std::sqrt(double(n))));
    int index = 0;
    for (int c = 0; c < cols; ++c) {
        // Five windows give 3 columns with 1, 2 and 2 rows.
        int rows = n / cols + (c >= cols - n % cols ? 1 : 0);
        // Multiplying before dividing makes neighbours share an edge and the last column end at
        // the area's edge: a width of 80 in 3 columns splits at 26 and 53.
        int x0 = area.a.x + area.width() * c / cols, x1 = area.a.x + area.width() * (c + 1) / cols;
        for (int r = 0; r < rows && index < n; ++r, ++index) {
            int y0 = area.a.y + area.height() * r / rows, y1 = area.a.y + area.height() * (r + 1) / rows;
            list[index]->locate(Rect(x0, y0, x1, y1));
        }
    }
}

void Desktop::cascade(const Rect& area) {
    std::vector<Window*> list = growable(windows());
    int n = int(list.size());
    if (n == 0 || area.empty()) return;
    // The front window gets the largest offset, the back one the whole area.
    for (int i = 0; i < n; ++i) {
        // Three windows get offsets 2, 1 and 0 from front to back, so the top and left edges of
        // those behind stay visible.
        int offset = n - 1 - i;
        list[i]->locate(Rect(area.a.x + offset, area.a.y + offset, area.b.x, area.b.y));
    }
}

void Desktop::handleEvent(Event& event) {
    Group::handleEvent(event);
    // An event the group has consumed no longer has this type.
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmNext:
        nextWindow();
        clearEvent(event);
        break;
    case cmPrev:
        previousWindow();
        clearEvent(event);
        break;
    }
}

}  // namespace tui
