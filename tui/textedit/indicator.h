// The editor window's line:column indicator on the bottom edge of its frame.
#pragma once
#include "tui/views/view.h"

namespace tui {

// " line:column " on the window's frame, with a mark when the text is modified.
class Indicator : public View {
public:
    explicit Indicator(const Rect& bounds);
    void setValue(Point location, bool modified);
    Point location() const { return location_; }
    bool modified() const { return modified_; }
    void draw() override;
    void setState(uint16_t flag, bool enable) override;
    std::span<const uint8_t> getPalette() const override;

private:
    Point location_{1, 1};
    bool modified_ = false;
};

}  // namespace tui
