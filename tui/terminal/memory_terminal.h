// The terminal of the tests and benchmarks: a scripted event queue and a
// screen that can be read back.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/terminal/terminal.h"

namespace tui {

class MemoryTerminal : public Terminal {
public:
    explicit MemoryTerminal(int width = 80, int height = 25);

    // ---- the script, consumed in order ----
    void pushEvent(const Event& event);
    void pushKey(uint16_t keyCode, uint8_t shiftState = 0);
    void pushKeys(std::initializer_list<uint16_t> keyCodes);
    void pushText(std::string_view chars);  // each character as its key
    void pushMouse(uint16_t kind, Point where, uint8_t buttons = mbLeftButton, bool doubleClick = false);
    void pushClick(Point where);          // press and release
    void pushDrag(Point from, Point to);  // press, moves cell by cell, release
    void pushWheel(Point where, int direction);
    void pushPaste(std::string text);
    void pushResize(int width, int height);
    void pushWait(int ms);  // time passing with no input
    // Runs when reached (reads the screen mid-dialog); what it pushes comes next.
    void pushAction(std::function<void()> action);

    // ---- the screen ----
    int width() const { return width_; }
    int height() const { return height_; }
    Cell cellAt(int x, int y) const;
    uint8_t attrAt(int x, int y) const { return cellAt(x, y).attr; }
    std::string rowText(int y) const;  // the 8-bit codes of one row
    std::string screenText() const;    // all rows, each ended by '\n'
    bool contains(std::string_view text) const;
    // Top-left cell of the first occurrence of text, or {-1, -1}.
    Point find(std::string_view text) const;
    Point cursor() const { return cursor_; }
    CursorShape cursorShape() const { return cursorShape_; }
    int suspendCount() const { return suspends_; }
    int resumeCount() const { return resumes_; }
    long cellsWritten() const { return cellsWritten_; }

    Point size() const override { return {width_, height_}; }
    void writeRow(int x, int y, const Cell* cells, int count) override;
    void setCursor(Point where, CursorShape shape) override;
    void flush() override {}
    bool nextEvent(Event& event, int timeoutMs) override;
    uint64_t nowMs() override { return now_; }
    bool inputClosed() const override { return script_.empty(); }
    void suspend() override { ++suspends_; }
    void resume() override { ++resumes_; }

private:
    struct Step {
        Event event;
        int waitMs = 0;
        std::function<void()> action;
    };
    void add(Step step);
    int width_, height_;
    std::vector<Cell> cells_;
    Point cursor_;
    CursorShape cursorShape_ = CursorShape::hidden;
    std::deque<Step> script_;
    int actionDepth_ = 0;
    size_t insertAt_ = 0;  // while an action runs: where its pushes go
    uint64_t now_ = 1000;
    int suspends_ = 0, resumes_ = 0;
    long cellsWritten_ = 0;
};

}  // namespace tui
