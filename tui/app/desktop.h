// The desktop: the background pattern and the windows over it.
#pragma once
#include "tui/views/group.h"

namespace tui {

class Window;

class Background : public View {
public:
    Background(const Rect& bounds, uint8_t pattern);
    void draw() override;
    std::span<const uint8_t> getPalette() const override;
    uint8_t pattern;
};

class Desktop : public Group {
public:
    explicit Desktop(const Rect& bounds);
    Background* background() const { return background_; }

    // Visible, selectable windows, front to back (hidden ones never count).
    std::vector<Window*> windows() const;
    Window* activeWindow() const;
    void selectWindow(Window* window);
    void nextWindow();      // the rearmost window comes to the front
    void previousWindow();  // the front window goes to the back
    // Only windows with the grow flag are rearranged.
    void tile(const Rect& area);
    void cascade(const Rect& area);

    void handleEvent(Event& event) override;

private:
    Background* background_;
};

}  // namespace tui
