// Dialogs: grey modal windows with Tab order, hot letters, a default button
// (Enter) and cancel (Esc).
#pragma once
#include "tui/controls/window.h"

namespace tui {

// Dialog palette: entries 1-8 as a window's, then the controls:
//  9 static text      10 label          11 label selected  12 label hot
// 13 button           14 button default 15 button selected 16 button disabled
// 17 button hot       18 button shadow  19 cluster         20 cluster selected
// 21 cluster hot      22 input          23 input selected  24 input arrows
// 25 history arrow    26 history sides  27 scroll page     28 scroll arrows
// 29 list             30 list focused   31 list selected   32 list divider
// 33 info pane        34 cluster disabled
class Dialog : public Window {
public:
    Dialog(const Rect& bounds, std::string title);

    void handleEvent(Event& event) override;
    // Any end but cancel asks the controls (and records history).
    bool valid(uint16_t command) override;
    std::span<const uint8_t> getPalette() const override;
    // Every control stays inside the frame: one that does not fit a small
    // screen is cut by the frame, never drawn over it.
    Rect subviewArea(const View& view) const override;
    // A screen that shrinks cuts the dialog to it; as it grows again the
    // dialog takes back the size it was made with.
    Rect calcBounds(Point delta) const override;
    // Buttons whose captions the new size cuts are hidden (Button::fitInto).
    void changeBounds(const Rect& bounds) override;

protected:
    // Hides the buttons whose captions the dialog's size cuts, shows the rest.
    void fitButtons();

private:
    Point ownSize_;
};

}  // namespace tui
