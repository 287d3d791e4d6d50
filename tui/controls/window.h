// Windows with their frame: title, close and zoom icons, move, resize, zoom.
#pragma once
#include <string>

#include "tui/views/group.h"

namespace tui {

class ScrollBar;

enum WindowFlag : uint8_t {
    // clang-format off
    wfMove  = 0x01,
    wfGrow  = 0x02,
    wfClose = 0x04,
    wfZoom  = 0x08,
    // clang-format on
};

// The colour sets of windows: blue for editors, cyan, grey for dialogs and tools.
enum class WindowPalette { blue, cyan, gray };

inline constexpr int wnNoNumber = 0;

// Window palette entries: 1 frame passive, 2 frame active, 3 frame icons,
// 4 scroll bar page, 5 scroll bar arrows, 6 text, 7 selected text, 8 spare.
class Frame : public View {
public:
    explicit Frame(const Rect& bounds);
    void draw() override;
    void handleEvent(Event& event) override;
};

class Window : public Group {
public:
    Window(const Rect& bounds, std::string title, int number = wnNoNumber);

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    int number() const { return number_; }
    // Titles are shown as they stand, tildes included.
    const std::string& title() const { return title_; }
    virtual std::string getTitle(int maxWidth) const;
    WindowPalette palette = WindowPalette::blue;
    Frame* frame() const { return frame_; }

    // Asks valid(cmClose) and, when it agrees, takes the window off its owner.
    virtual void close();
    virtual void zoom();
    bool isZoomed() const;
    // A scroll bar on the right (vertical) or bottom edge of the frame.
    ScrollBar* standardScrollBar(bool vertical);
    // Moves (and, with wfGrow, resizes) by the keyboard until Enter or Esc.
    void sizeMoveByKeys();

    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    void sizeLimits(Point& min, Point& max) const override;
    std::span<const uint8_t> getPalette() const override;
    // Views stay inside the frame, even in a window made smaller than they
    // are (on a small screen); those that follow its right or bottom edge
    // (scroll bars, indicators) sit on the frame, between its corners.
    Rect subviewArea(const View& view) const override;

protected:
    // Outlines of framed views stay inside the frame and join its sides.
    OutlineArea outlineArea() const override;
    // Running modally it ends with cmCancel; otherwise it closes.
    void cancelOrClose();

private:
    bool isOwnCommand(const Event& event) const;
    // cmResize, cmClose and cmZoom, each when the window's flags allow it.
    void runWindowCommand(Event& event);
    // cmSelectWindowNum: focuses the window that bears the number.
    void focusIfNumbered(Event& event);

    std::string title_;
    int number_;
    Frame* frame_;
    Rect zoomRect_;
};

}  // namespace tui
