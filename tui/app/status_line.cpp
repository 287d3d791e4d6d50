/*
 * Shows the items of the first definition whose range holds the current help context, and turns
 * their keys and clicks into commands. Drawing, hit-testing and key lookup take their list from
 * items(), so update() switches them together by storing a new context. A key is rewritten in
 * place into its command; a click is followed until the button goes up and then queues one.
 * itemAt() and draw() must lay the items out alike, or a click would reach the wrong item.
 */
#include "tui/app/status_line.h"

#include "tui/views/palettes.h"

namespace tui {

enum StatusColour { scNormal = 1, scDisabled, scHot, scSelected, scSelectedDisabled, scSelectedHot };

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs) : View(bounds), defs_(std::move(defs)) {
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    options |= ofPreProcess;
    eventMask |= evBroadcast | evMouse;
}

const std::vector<StatusItem>& StatusLine::items() const {
    // Returned when no range holds the context; being static, it outlives the call that hands out
    // the reference.
    static const std::vector<StatusItem> none;
    // The first match wins, so a narrow range must stand before a wide one that covers it.
    for (const StatusDef& d : defs_)
        if (helpCtx_ >= d.minHelpCtx && helpCtx_ <= d.maxHelpCtx) return d.items;
    return none;
}

void StatusLine::update(uint16_t helpCtx) {
    if (helpCtx != helpCtx_) {
        helpCtx_ = helpCtx;
        drawView();
    }
}

int StatusLine::itemAt(Point global) const {
    Point p = makeLocal(global);
    if (p.y != 0) return -1;
    int x = 0;
    const auto& list = items();
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[i].text.empty()) continue;
        // One blank on each side, as in draw(): a text 7 wide takes cells 0 to 8 and the next item
        // starts at 9.
        int w = hotTextWidth(list[i].text) + 2;
        if (p.x >= x && p.x < x + w) return i;
        x += w;
    }
    return -1;
}

void StatusLine::draw() {
    DrawBuffer line(size_.x);
    line.fill(0, size_.x, ' ', getColor(scNormal));
    int x = 0;
    const auto& list = items();
    for (int i = 0; i < int(list.size()); ++i) {
        const StatusItem& item = list[i];
        if (item.text.empty()) continue;
        bool on = commandEnabled(item.command);
        bool sel = i == pressed_;
        uint8_t attr = getColor(sel ? (on ? scSelected : scSelectedDisabled) : (on ? scNormal : scDisabled));
        uint8_t hot = on ? getColor(sel ? scSelectedHot : scHot) : attr;
        int w = hotTextWidth(item.text) + 2;
        line.fill(x, w, ' ', attr);
        line.putHotText(x + 1, item.text, attr, hot);
        x += w;
    }
    writeLine(0, 0, size_.x, 1, line);
}

std::span<const uint8_t> StatusLine::getPalette() const { return palettes::menu; }

void StatusLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evKeyDown) {
        for (const StatusItem& item : items())
            if (item.keyCode == event.key.keyCode && commandEnabled(item.command)) {
                // The key becomes its command and goes on through the views.
                event = Event::command(item.command);
                return;
            }
    } else if (event.what == evMouseDown) {
        int i = itemAt(event.mouse.where);
        pressed_ = i;
        drawView();
        while (mouseEvent(event, evMouseMove | evMouseAuto)) {
            pressed_ = itemAt(event.mouse.where) == i ? i : -1;
            drawView();
        }
        // Read before clearEvent(), while the event still holds the release position.
        bool released = event.what == evMouseUp && itemAt(event.mouse.where) == i;
        pressed_ = -1;
        drawView();
        clearEvent(event);
        // A press and a release that both miss compare equal as -1, hence the test of i.
        if (i >= 0 && released && commandEnabled(items()[i].command)) putEvent(Event::command(items()[i].command));
    }
}

}  // namespace tui
