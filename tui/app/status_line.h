// The status line: key labels on the bottom row that turn keys into commands.
#pragma once
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

struct StatusItem {
    std::string text;  // "~F2~ Save"; empty: not shown, the key still works
    uint16_t keyCode = kbNoKey;
    uint16_t command = 0;
};

struct StatusDef {
    uint16_t minHelpCtx = 0, maxHelpCtx = 0xFFFF;
    std::vector<StatusItem> items;
};

class StatusLine : public View {
public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);
    // The items for the help context of the focused view.
    const std::vector<StatusItem>& items() const;
    void update(uint16_t helpCtx);

    void draw() override;
    void handleEvent(Event& event) override;
    std::span<const uint8_t> getPalette() const override;

private:
    int itemAt(Point global) const;
    std::vector<StatusDef> defs_;
    uint16_t helpCtx_ = hcNoContext;
    int pressed_ = -1;
};

}  // namespace tui
