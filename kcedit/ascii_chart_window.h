// A window showing the 256 codes of the screen's character set: a grid to
// pick a code with keys or mouse, and a line reporting the picked code.
#pragma once
#include <cstdint>

#include "tui/controls/window.h"

namespace kcedit {

// 32 columns by 8 rows; cell (x, y) stands for code 32 * y + x.
class CharGrid : public tui::View {
public:
    explicit CharGrid(const tui::Rect& bounds);
    void draw() override;
    void handleEvent(tui::Event& event) override;
    // Tells the other views of the window which code the cursor is on.
    void charPicked();

private:
    void moveCursorByKey(uint16_t keyCode);
};

class CharInfoLine : public tui::View {
public:
    explicit CharInfoLine(const tui::Rect& bounds);
    uint32_t selectedCode() const { return selectedCode_; }
    void draw() override;
    void handleEvent(tui::Event& event) override;

private:
    uint32_t selectedCode_ = 0;
};

class AsciiChartWindow : public tui::Window {
public:
    AsciiChartWindow();
    CharInfoLine* infoLine() const { return infoLine_; }

private:
    CharInfoLine* infoLine_;
};

}  // namespace kcedit
