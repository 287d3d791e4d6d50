/*
 * Draws the cursor's line and column over a piece of frame and repaints when the value or a
 * relevant state flag changes. setValue stores the position, and draw formats it with y first, as
 * the line. Line style and colour follow the owner's state, not the view's own.
 */
#include "tui/textedit/indicator.h"

#include <algorithm>
#include <string>

#include "tui/terminal/box_chars.h"
#include "tui/views/group.h"

namespace tui {

namespace {
// Passive frame, active frame (window entries 1 and 2).
constexpr uint8_t indicatorPalette[] = {1, 2};
enum IndicatorColour { icPassive = 1, icActive };
constexpr uint8_t modifiedMark = sunMark;
constexpr uint8_t lineSingle = boxHorizontal, lineDouble = boxDoubleHorizontal;
}  // namespace

Indicator::Indicator(const Rect& bounds) : View(bounds) { growMode = gfGrowLoY | gfGrowHiY; }

void Indicator::setValue(Point location, bool modified) {
    if (location == location_ && modified == modified_) return;
    location_ = location;
    modified_ = modified;
    drawView();
}

void Indicator::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfActive | sfDragging)) drawView();
}

void Indicator::draw() {
    bool active = owner() && owner()->getState(sfActive) && !owner()->getState(sfDragging);
    uint8_t attr = getColor(active ? icActive : icPassive);
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, active ? lineDouble : lineSingle, attr);
    if (modified_) line[0].ch = modifiedMark;
    // the colon stays in its column while the numbers grow
    std::string text = " " + std::to_string(location_.y) + ":" + std::to_string(location_.x) + " ";
    line.putText(std::max(1, 8 - static_cast<int>(text.find(':'))), text, attr);
    writeLine(0, 0, size_.x, 1, line);
}

std::span<const uint8_t> Indicator::getPalette() const { return indicatorPalette; }

}  // namespace tui
