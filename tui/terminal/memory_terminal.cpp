/*
 * Plays a queue of scripted steps as terminal input and keeps the drawn cells in memory for
 * reading back. The push methods all end in add, and nextEvent takes steps from the front until
 * one yields an event or a wait outlasts the timeout. Time is simulated: now_ moves only as
 * nextEvent consumes waits and events, so nothing really sleeps. The cells are stored row by row,
 * and a resize takes effect only when its event is delivered.
 */
#include "tui/terminal/memory_terminal.h"

namespace tui {

MemoryTerminal::MemoryTerminal(int width, int height)
    : width_(width), height_(height), cells_(size_t(width) * height) {}

void MemoryTerminal::add(Step step) {
    // While an action runs, its pushes go ahead of the steps already queued. Advancing insertAt_
    // keeps them in order: pushing A, then B before a waiting C gives A, B, C.
    if (actionDepth_ > 0)
        script_.insert(script_.begin() + long(insertAt_++), std::move(step));
    else
        script_.push_back(std::move(step));
}

void MemoryTerminal::pushEvent(const Event& event) { add({event, 0, {}}); }

void MemoryTerminal::pushKey(uint16_t keyCode, uint8_t shiftState) { pushEvent(Event::keyDown(keyCode, shiftState)); }

void MemoryTerminal::pushKeys(std::initializer_list<uint16_t> keyCodes) {
    for (uint16_t k : keyCodes) pushKey(k);
}

void MemoryTerminal::pushText(std::string_view chars) {
    for (unsigned char c : chars) pushKey(charKeyCode(c));
}

void MemoryTerminal::pushMouse(uint16_t kind, Point where, uint8_t buttons, bool doubleClick) {
    pushEvent(Event::mouseEvent(kind, where, buttons, doubleClick));
}

void MemoryTerminal::pushClick(Point where) {
    pushMouse(evMouseDown, where);
    pushMouse(evMouseUp, where);
}

void MemoryTerminal::pushDrag(Point from, Point to) {
    pushMouse(evMouseDown, from);
    Point p = from;
    // Each move steps one cell on both axes until they line up: (2,1) to (5,2) passes (3,2),
    // (4,2), (5,2). Equal ends give no move.
    while (!(p == to)) {
        p.x += (to.x > p.x) - (to.x < p.x);
        p.y += (to.y > p.y) - (to.y < p.y);
        pushMouse(evMouseMove, p);
    }
    pushMouse(evMouseUp, to);
}

void MemoryTerminal::pushWheel(Point where, int direction) {
    Event e = Event::mouseEvent(evMouseWheel, where, 0);
    e.mouse.wheel = direction;
    pushEvent(e);
}

void MemoryTerminal::pushPaste(std::string text) {
    Event e;
    e.what = evPaste;
    e.text = std::move(text);
    pushEvent(e);
}

void MemoryTerminal::pushResize(int width, int height) {
    Event e;
    e.what = evResize;
    // The new size travels in the mouse position, where nextEvent reads it.
    e.mouse.where = {width, height};
    pushEvent(e);
}

void MemoryTerminal::pushWait(int ms) { add({Event{}, ms, {}}); }

void MemoryTerminal::pushAction(std::function<void()> action) { add({Event{}, 0, std::move(action)}); }

bool MemoryTerminal::nextEvent(Event& event, int timeoutMs) {
    while (!script_.empty()) {
        Step& step = script_.front();
        if (step.action) {
            // The action is moved out and its step removed before the call, because its pushes
            // change the queue, which would invalidate step and misplace an insertion at index 0.
            auto action = std::move(step.action);
            script_.pop_front();
            size_t savedInsert = insertAt_;
            insertAt_ = 0;
            ++actionDepth_;
            action();
            --actionDepth_;
            insertAt_ = savedInsert;
            continue;
        }
        if (step.waitMs > 0) {
            // A wait longer than the timeout is used up in parts: 50 ms polled with 20 returns
            // false twice, leaving 10 for the third call, which goes on to the next step. A
            // negative timeout passes the whole wait at once.
            if (timeoutMs >= 0 && step.waitMs > timeoutMs) {
                step.waitMs -= timeoutMs;
                now_ += timeoutMs;
                return false;
            }
            now_ += step.waitMs;
            script_.pop_front();
            continue;
        }
        event = step.event;
        script_.pop_front();
        now_ += 1;
        if (event.what == evResize) {
            // Sizes below 1 are raised to 1 here, though the event keeps the numbers pushed. The
            // old contents are discarded.
            width_ = event.mouse.where.x > 0 ? event.mouse.where.x : 1;
            height_ = event.mouse.where.y > 0 ? event.mouse.where.y : 1;
            cells_.assign(size_t(width_) * height_, Cell{});
        }
        return true;
    }
    return false;
}

void MemoryTerminal::writeRow(int x, int y, const Cell* cells, int count) {
    if (y < 0 || y >= height_) return;
    for (int i = 0; i < count; ++i) {
        int cx = x + i;
        // Clipping is per cell, so x = -2 with five cells puts the last three in columns 0 to 2.
        // Only those stored are counted.
        if (cx < 0 || cx >= width_) continue;
        cells_[size_t(y) * width_ + cx] = cells[i];
        ++cellsWritten_;
    }
}

void MemoryTerminal::setCursor(Point where, CursorShape shape) {
    cursor_ = where;
    cursorShape_ = shape;
}

Cell MemoryTerminal::cellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return cells_[size_t(y) * width_ + x];
}

std::string MemoryTerminal::rowText(int y) const {
    std::string row;
    // One byte per cell keeps string index equal to column, which find relies on.
    for (int x = 0; x < width_; ++x) row += char(cellAt(x, y).ch);
    return row;
}

std::string MemoryTerminal::screenText() const {
    std::string all;
    for (int y = 0; y < height_; ++y) all += rowText(y) + '\n';
    return all;
}

bool MemoryTerminal::contains(std::string_view text) const { return find(text).x >= 0; }

Point MemoryTerminal::find(std::string_view text) const {
    for (int y = 0; y < height_; ++y) {
        // Rows are searched separately, top to bottom, so text running over a row's end is not
        // found.
        size_t at = rowText(y).find(text);
        if (at != std::string::npos) return {int(at), y};
    }
    return {-1, -1};
}

}  // namespace tui
