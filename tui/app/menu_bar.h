// Menus: the bar on the top row and its drop-down boxes.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

struct MenuItem {
    std::string caption;  // hot letter between tildes; empty: a separator
    uint16_t command = 0;
    uint16_t keyCode = kbNoKey;  // selects the item from anywhere
    std::string keyLabel;        // shown at the right
    uint16_t helpCtx = hcNoContext;
    std::vector<MenuItem> submenu;

    bool isSeparator() const { return caption.empty(); }
    bool isSubmenu() const { return !submenu.empty(); }
    bool enabled() const;  // a submenu is always enabled
};

MenuItem menuItem(std::string caption, uint16_t command, uint16_t keyCode = kbNoKey, std::string keyLabel = {},
                  uint16_t helpCtx = hcNoContext);
MenuItem subMenu(std::string caption, std::vector<MenuItem> items, uint16_t helpCtx = hcNoContext);
MenuItem menuSeparator();

class MenuBox;

// The menu bar watches every key before the views (item keys and Alt+hot
// letters) and opens on cmMenu, Alt+letter or a click.
class MenuBar : public View {
public:
    MenuBar(const Rect& bounds, std::vector<MenuItem> menus);
    const std::vector<MenuItem>& menus() const { return menus_; }
    // Runs the menus until an item is chosen or the user leaves; returns the
    // chosen command (0 when none). openIndex: the menu opened at once (-1: none).
    uint16_t run(int selectIndex, bool openAtOnce, const Event* startClick = nullptr);
    bool isOpen() const { return running_; }
    int selected() const { return selected_; }
    // While open: the help context of the highlighted item (the status line shows its keys).
    uint16_t selectionHelpCtx() const;

    void draw() override;
    void handleEvent(Event& event) override;
    std::span<const uint8_t> getPalette() const override;

private:
    struct Run;
    void closeBox(Run& run);
    void syncBox(Run& run);
    void choose(Run& run, const MenuItem& item);
    void runKey(Run& run, const Event& e);
    void runLetterKey(Run& run, const Event& e);
    void runMouse(Run& run, const Event& e);
    void runRelease(Run& run, const Event& e);
    int itemAt(Point global) const;
    int captionX(int index) const;
    std::vector<MenuItem> menus_;
    int selected_ = -1;
    bool running_ = false;
    MenuBox* box_ = nullptr;  // the open box, while the menus run
};

// A drop-down box; shown while MenuBar::run works.
class MenuBox : public View {
public:
    MenuBox(Point topLeft, const std::vector<MenuItem>& items, int screenWidth, int screenHeight);
    const std::vector<MenuItem>& items() const { return items_; }
    int selected = 0;
    int itemAt(Point global) const;  // -1 when outside the item rows
    void moveSelection(int step);
    int hotItem(char letter) const;
    Rect calcBounds(Point delta) const override;
    void draw() override;
    std::span<const uint8_t> getPalette() const override;

private:
    int shownRows() const { return std::min(int(items_.size()), size_.y - 2); }
    void drawFrameRow(DrawBuffer& line, int y, uint8_t left, uint8_t right, uint8_t mark);
    void drawItem(DrawBuffer& line, int y, const MenuItem& item, bool selectedItem);
    void keepSelectionShown();
    const std::vector<MenuItem>& items_;
    Point anchor_;  // under its caption
    int top_ = 0;   // the first item shown
};

// The item whose key code is key, searched through every menu; null when none.
const MenuItem* findItemByKey(const std::vector<MenuItem>& menus, uint16_t key);

}  // namespace tui
