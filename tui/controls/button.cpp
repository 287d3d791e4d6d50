#include "tui/controls/button.h"

#include <algorithm>
#include <cctype>

#include "tui/terminal/box_chars.h"
#include "tui/views/group.h"
#include "tui/views/palettes.h"

namespace tui {

enum ButtonColour { bcNormal = 1, bcDefault, bcSelected, bcDisabled, bcHot, bcShadow };

constexpr uint8_t shadowBelow = halfBlockUpper;
constexpr uint8_t shadowRight = halfBlockLower;

Button::Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags), amDefault_(flags & bfDefault) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void Button::draw() { drawState(down_); }

void Button::drawState(bool down) {
    bool enabled = commandEnabled(command_);
    int colour = !enabled ? bcDisabled : getState(sfFocused) ? bcSelected : amDefault_ ? bcDefault : bcNormal;
    uint8_t attr = getColor(colour);
    uint8_t hot = enabled ? getColor(bcHot) : attr;
    uint8_t shadow = getColor(bcShadow);
    int faceWidth = size_.x - 1;
    int shift = down ? 1 : 0;
    DrawBuffer line(size_.x);
    // Face row: the caption centred (or at the left), the shadow at its right.
    line.fill(0, size_.x, ' ', shadow);
    line.fill(shift, faceWidth, ' ', attr);
    line.putHotText(shift + captionX(), title_, attr, hot);
    if (!down) line[size_.x - 1] = {shadowRight, shadow};
    writeLine(0, 0, size_.x, 1, line);
    for (int y = 1; y < size_.y - 1; ++y) {
        line.fill(0, size_.x, ' ', shadow);
        line.fill(shift, faceWidth, ' ', attr);
        if (!down) line[size_.x - 1] = {blockFull, shadow};
        writeLine(0, y, size_.x, 1, line);
    }
    if (size_.y > 1) {
        line.fill(0, size_.x, ' ', shadow);
        if (!down) line.fill(1, size_.x - 1, shadowBelow, shadow);
        writeLine(0, size_.y - 1, size_.x, 1, line);
    }
}

// Where the caption starts on the face: centred, or at the left when asked.
int Button::captionX() const {
    if (flags_ & bfLeftJust) return 1;
    return std::max(0, (size_.x - 1 - hotTextWidth(title_)) / 2);
}

void Button::fitInto(const Rect& area) {
    int x = origin_.x + captionX();
    Rect caption(x, origin_.y, x + hotTextWidth(title_), origin_.y + 1);
    bool cut = !(caption.intersection(area) == caption);
    if (cut == cut_) return;
    cut_ = cut;
    setState(sfVisible, !cut);
}

void Button::press() {
    if (!commandEnabled(command_)) return;
    if (flags_ & bfBroadcast)
        message(owner(), evBroadcast, command_, this);
    else
        putEvent(Event::command(command_, this));
}

void Button::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case evMouseDown: trackMouse(event); break;
    case evKeyDown: pressByKey(event); break;
    case evBroadcast: answerBroadcast(event); break;
    }
}

// Held down while the mouse stays on the face; pressed when released there.
void Button::trackMouse(Event& event) {
    if (!commandEnabled(command_)) {
        clearEvent(event);
        return;
    }
    Rect face(0, 0, size_.x - 1, size_.y);
    bool inside = true;
    down_ = true;
    drawView();
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        inside = face.contains(makeLocal(event.mouse.where));
        down_ = inside;
        drawView();
    }
    if (event.what == evMouseUp) inside = face.contains(makeLocal(event.mouse.where));
    down_ = false;
    drawView();
    clearEvent(event);
    if (inside) press();
}

// Alt+hot letter from anywhere; the letter alone once the focused control
// declined it (or on the focused button); Space on the focused button.
void Button::pressByKey(Event& event) {
    Group* group = owner();
    char hot = hotLetter(title_);
    uint16_t key = event.key.keyCode;
    bool byAlt = hot && key == altCodeOf(hot);
    bool byLetter = hot && group && (group->phase() == Phase::postProcess || getState(sfFocused)) &&
                    std::toupper(event.key.charCode()) == hot && event.key.charCode() != 0;
    bool bySpace = group && group->phase() == Phase::focused && getState(sfFocused) && event.key.charCode() == ' ';
    if (byAlt || byLetter || bySpace) {
        clearEvent(event);
        press();
    }
}

// Enter's cmDefault presses the default button; a focused button takes the
// default role from the one marked default and gives it back.
void Button::answerBroadcast(Event& event) {
    switch (event.message.command) {
    case cmDefault:
        if (amDefault_ && commandEnabled(command_)) {
            clearEvent(event);
            press();
        }
        break;
    case cmGrabDefault:
    case cmReleaseDefault:
        if (flags_ & bfDefault) {
            amDefault_ = event.message.command == cmReleaseDefault;
            drawView();
        }
        break;
    }
}

void Button::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // A focused button takes the default role while it has the focus.
    if ((flag & sfFocused) && !(flags_ & bfDefault) && owner()) {
        message(owner(), evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
        amDefault_ = enable;
    }
}

std::span<const uint8_t> Button::getPalette() const { return palettes::button; }

}  // namespace tui
