// History lists: earlier inputs kept per history number for the program's
// run, offered in a drop-down beside an input line.
#pragma once
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class InputLine;

// Newest first; an entry already present moves to the front; empty texts are not kept.
void historyAdd(uint8_t historyId, const std::string& text);
const std::vector<std::string>& historyEntries(uint8_t historyId);
void historyClear();

// The arrow beside an input line: a click (or Down in the line) opens the
// list; the chosen entry replaces the line's text.
class History : public View {
public:
    History(const Rect& bounds, InputLine* link, uint8_t historyId);
    uint8_t historyId() const { return historyId_; }
    void draw() override;
    void handleEvent(Event& event) override;
    std::span<const uint8_t> getPalette() const override;

private:
    void openList();
    InputLine* link_;
    uint8_t historyId_;
};

}  // namespace tui
