/*
 * Runs dialogs: ends or closes them by command and key, and refits them when the screen changes.
 * Events go through Window first, and Enter left over becomes a cmDefault broadcast. Sizes pass
 * from calcBounds to changeBounds, which then hides or shows buttons by subviewArea.
 */
#include "tui/controls/dialog.h"

#include <algorithm>

#include "tui/controls/button.h"
#include "tui/views/palettes.h"

namespace tui {

Dialog::Dialog(const Rect& bounds, std::string title)
    : Window(bounds, std::move(title), wnNoNumber), ownSize_(bounds.size()) {
    flags = wfMove | wfClose;
    palette = WindowPalette::gray;
    growMode = gfGrowRel;
    dragMode = dmLimitAll;
}

void Dialog::handleEvent(Event& event) {
    // A modal dialog ends on cancel, on the menu command and on close.
    if (event.what == evCommand && getState(sfModal) &&
        (event.message.command == cmClose || event.message.command == cmMenu)) {
        endModal(cmCancel);
        clearEvent(event);
        return;
    }
    // Esc and Enter count below only if the event is still a key press after this call.
    Window::handleEvent(event);
    switch (event.what) {
    case evKeyDown:
        if (event.key.keyCode == kbEsc) {
            clearEvent(event);
            cancelOrClose();
        } else if (event.key.keyCode == kbEnter) {
            clearEvent(event);
            message(this, evBroadcast, cmDefault, this);
        }
        break;
    case evCommand:
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (getState(sfModal)) {
                endModal(event.message.command);
                clearEvent(event);
            }
            break;
        }
        break;
    }
}

bool Dialog::valid(uint16_t command) { return command == cmCancel || Window::valid(command); }

Rect Dialog::subviewArea(const View& view) const { return &view == frame() ? extent() : extent().grown(-1, -1); }

// The size starts from ownSize_, not the current size: 60 columns at x 15 become 50 at x 0 on a
// 50-column screen, then 60 again on 80. Cutting the size first keeps the clamps' upper limits
// from going negative.
Rect Dialog::calcBounds(Point) const {
    Point area = owner()->size();
    Point size{std::min(ownSize_.x, area.x), std::min(ownSize_.y, area.y)};
    Point to{std::clamp(origin_.x, 0, area.x - size.x), std::clamp(origin_.y, 0, area.y - size.y)};
    return Rect(to, to + size);
}

void Dialog::changeBounds(const Rect& bounds) {
    Window::changeBounds(bounds);
    // Must follow the base call, since subviewArea measures the new extent.
    fitButtons();
}

void Dialog::fitButtons() {
    for (View* v : subviews())
        if (auto* button = dynamic_cast<Button*>(v)) button->fitInto(subviewArea(*button));
}

std::span<const uint8_t> Dialog::getPalette() const { return palettes::dialog; }

}  // namespace tui
