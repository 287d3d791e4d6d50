// Clusters of items: check boxes (value: one bit per item) and radio buttons
// (value: the index of the chosen item).
#pragma once
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

// Shared base: derived classes decide what value_ means, while the current item sel_ is kept apart
// from it.
class Cluster : public View {
public:
    Cluster(const Rect& bounds, std::vector<std::string> items);
    uint32_t value() const { return value_; }
    // Stored unchecked: a bit or index beyond the last item matches nothing in mark().
    void setValue(uint32_t value) {
        value_ = value;
        drawView();
    }
    const std::vector<std::string>& items() const { return items_; }

    void handleEvent(Event& event) override;
    std::span<const uint8_t> getPalette() const override;
    bool hasData() const override { return true; }
    void setData(const DataField& field) override;
    DataField getData() const override { return value_; }

protected:
    virtual bool mark(int item) const = 0;
    virtual void press(int item) = 0;
    // Called by moveTo() on every move, even one that stays on the same item; does nothing unless
    // overridden.
    virtual void movedTo(int) {}
    void drawBoxes(std::string_view icon, char marker);
    uint32_t value_ = 0;

private:
    int itemAt(Point global) const;
    int column(int item) const;
    void moveTo(int item);
    void trackMouse(Event& event);
    bool moveByKey(const KeyEvent& key);
    bool pressByHotLetter(const KeyEvent& key);
    std::vector<std::string> items_;
    int sel_ = 0;
};

// Moving leaves the value alone; only a press flips a bit.
class CheckBoxes : public Cluster {
public:
    using Cluster::Cluster;
    void draw() override;

protected:
    // Item numbers must stay below 32, the width of the value. A value of 5 marks items 0 and 2;
    // pressing item 0 then leaves 4.
    bool mark(int item) const override { return value_ & (1u << item); }
    void press(int item) override { value_ ^= 1u << item; }
};

class RadioButtons : public Cluster {
public:
    using Cluster::Cluster;
    void draw() override;

protected:
    bool mark(int item) const override { return value_ == uint32_t(item); }
    void press(int item) override { value_ = item; }
    // Arrows choose at once, without Space.
    void movedTo(int item) override { value_ = item; }
};

}  // namespace tui
