/*
 * Holds a value within a range and shows it as a thumb between two arrows. Wheel, arrow, page and
 * thumb actions work out a new value and pass it through setValue to setParams, which clamps,
 * stores, redraws and tells the owner. Drawing and hit testing both use thumbPos, so a click finds
 * the thumb where it is drawn.
 */
#include "tui/controls/scroll_bar.h"

#include <algorithm>

#include "tui/terminal/box_chars.h"
#include "tui/views/group.h"
#include "tui/views/palettes.h"

namespace tui {

enum ScrollColour { scPage = 1, scArrows };

constexpr uint8_t upArrow = markUp, downArrow = markDown, leftArrow = markLeft, rightArrow = markRight;
constexpr uint8_t pageArea = shadeMedium, thumbChar = blockSmall;

// A bar stays where it was put, beside its list; a window's own bars follow
// its edges (Window::standardScrollBar).
ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) { eventMask |= evMouseWheel; }

// The new state is stored before the broadcast, so a handler that reads the bar sees it. Nothing
// is sent when the clamped value is unchanged, even if the range or steps are new.
void ScrollBar::setParams(int value, int min, int max, int pageStep, int arrowStep) {
    if (max < min) max = min;
    value = std::clamp(value, min, max);
    bool changed = value != value_;
    value_ = value;
    min_ = min;
    max_ = max;
    pageStep_ = std::max(1, pageStep);
    arrowStep_ = std::max(1, arrowStep);
    drawView();
    if (changed) message(owner(), evBroadcast, cmScrollBarChanged, this);
}

// Rounds to the nearest cell. A length of 13 leaves a track of 10; with range 0 to 99, value 50
// gives (500 + 49) / 99 = 5 and the thumb stands at 6, while value 99 puts it at 11, beside the
// arrow.
int ScrollBar::thumbPos() const {
    int track = length() - 3;  // between the arrows, less the thumb
    if (track <= 0 || max_ == min_) return 1;
    return 1 + int((long(value_ - min_) * track + (max_ - min_) / 2) / (max_ - min_));
}

ScrollBar::Part ScrollBar::partAt(Point local) const {
    if (!extent().contains(local)) return none;
    int at = vertical() ? local.y : local.x;
    if (at == 0) return arrowBack;
    if (at == length() - 1) return arrowForward;
    int thumb = thumbPos();
    // Qualified because the local variable thumb hides the enumerator.
    if (at == thumb) return ScrollBar::thumb;
    return at < thumb ? pageBack : pageForward;
}

void ScrollBar::step(Part part) {
    switch (part) {
    case arrowBack: setValue(value_ - arrowStep_); break;
    case arrowForward: setValue(value_ + arrowStep_); break;
    case pageBack: setValue(value_ - pageStep_); break;
    case pageForward: setValue(value_ + pageStep_); break;
    default: break;
    }
}

void ScrollBar::draw() {
    uint8_t page = getColor(scPage), arrows = getColor(scArrows);
    int len = length();
    DrawBuffer cells(len);
    cells.fill(0, len, pageArea, page);
    cells[0] = {vertical() ? upArrow : leftArrow, arrows};
    cells[len - 1] = {vertical() ? downArrow : rightArrow, arrows};
    if (len > 2) cells[thumbPos()] = {thumbChar, arrows};
    if (vertical()) {
        // The buffer is one horizontal row, so a vertical bar writes it out cell by cell.
        for (int y = 0; y < len; ++y) writeBuf(0, y, 1, 1, &cells[y]);
    } else {
        writeLine(0, 0, len, 1, cells);
    }
}

void ScrollBar::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseWheel) {
        setValue(value_ + event.mouse.wheel * arrowStep_ * 3);
        clearEvent(event);
    } else if (event.what == evMouseDown) {
        message(owner(), evBroadcast, cmScrollBarClicked, this);
        Part part = partAt(makeLocal(event.mouse.where));
        if (part == thumb) {
            // The thumb follows the mouse along the track.
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
                Point p = makeLocal(event.mouse.where);
                int at = std::clamp((vertical() ? p.y : p.x) - 1, 0, std::max(0, length() - 3));
                int track = std::max(1, length() - 3);
                // The reverse of thumbPos(): with a track of 10 and range 0 to 99, the mouse at
                // cell 6 gives at = 5 and (495 + 5) / 10 = 50.
                setValue(min_ + int((long(at) * (max_ - min_) + track / 2) / track));
            }
        } else if (part != none) {
            // Arrows and pages act on the press and again while the button is held on them.
            step(part);
            // Paging stops once the thumb reaches or passes the mouse, because partAt() then
            // reports another part.
            while (mouseEvent(event, evMouseAuto | evMouseMove))
                if (event.what == evMouseAuto && partAt(makeLocal(event.mouse.where)) == part) step(part);
        }
        clearEvent(event);
    }
}

std::span<const uint8_t> ScrollBar::getPalette() const { return palettes::scrollBar; }

}  // namespace tui
