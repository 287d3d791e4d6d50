// Lists of items with a focused item, scrolling with keys, mouse and scroll bars.
#pragma once
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class ScrollBar;

class ListViewer : public View {
public:
    // Either scroll bar may be null.
    ListViewer(const Rect& bounds, int columns, ScrollBar* hScrollBar, ScrollBar* vScrollBar);
    int focused() const { return focused_; }
    void setRange(int count);
    void focusItem(int item);
    // The item's text; draw() cuts it to its column.
    virtual std::string getText(int item) const = 0;
    // Enter, Space or a double click: the default announces cmListItemSelected.
    virtual void selectItem(int item);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    void changeBounds(const Rect& bounds) override;
    std::span<const uint8_t> getPalette() const override;

protected:
    int columns_;
    ScrollBar* hScrollBar_;
    ScrollBar* vScrollBar_;

private:
    int itemAtMouse(Point global) const;
    void trackMouse(Event& event);
    bool moveByKey(const KeyEvent& key);
    int visibleCount() const { return size_.y * columns_; }
    void updateScrollBars();
    int range_ = 0, focused_ = 0, topItem_ = 0;
};

// A list of strings; its data is the index of the focused item.
class ListBox : public ListViewer {
public:
    ListBox(const Rect& bounds, int columns, ScrollBar* vScrollBar);
    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& items() const { return items_; }
    std::string getText(int item) const override;
    bool hasData() const override { return true; }
    void setData(const DataField& field) override;
    DataField getData() const override { return uint32_t(focused()); }

private:
    std::vector<std::string> items_;
};

}  // namespace tui
