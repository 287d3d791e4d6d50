// Scroll bars: arrows, page areas and a thumb; they tell their owner of
// changes with cmScrollBarChanged (infoPtr: the scroll bar).
#pragma once
#include "tui/views/view.h"

namespace tui {

class ScrollBar : public View {
public:
    explicit ScrollBar(const Rect& bounds);  // one column wide: vertical
    int value() const { return value_; }
    void setValue(int value) { setParams(value, min_, max_, pageStep_, arrowStep_); }
    void setRange(int min, int max) { setParams(value_, min, max, pageStep_, arrowStep_); }
    void setParams(int value, int min, int max, int pageStep, int arrowStep);
    bool vertical() const { return size_.x == 1; }

    void draw() override;
    void handleEvent(Event& event) override;
    std::span<const uint8_t> getPalette() const override;

private:
    enum Part { arrowBack, arrowForward, pageBack, pageForward, thumb, none };
    int length() const { return vertical() ? size_.y : size_.x; }
    int thumbPos() const;
    Part partAt(Point local) const;
    void step(Part part);
    int value_ = 0, min_ = 0, max_ = 0, pageStep_ = 1, arrowStep_ = 1;
};

}  // namespace tui
