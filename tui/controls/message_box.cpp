/*
 * Builds a dialog from option bits, runs it and returns the resulting command. The low two bits
 * pick the title and higher bits the buttons; messageBox only works out a centred rectangle and
 * hands over to messageBoxRect. Without a current host both return cmCancel at once.
 */
#include "tui/controls/message_box.h"

#include <algorithm>
#include <vector>

#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/controls/static_text.h"
#include "tui/views/host.h"

namespace tui {

namespace {

constexpr int buttonWidth = 10;
constexpr int buttonGap = 2;
// Buttons in their left-to-right order with the option that asks for each.
constexpr struct {
    // An entry's position here is also its index in MessageBoxTexts::buttons, so both must keep
    // the same order.
    uint16_t option, command;
} buttonOrder[] = {
    {mfYesButton, cmYes},
    {mfNoButton, cmNo},
    {mfOKButton, cmOK},
    {mfCancelButton, cmCancel},
};

}  // namespace

MessageBoxTexts& messageBoxTexts() {
    // One shared instance, built on the first call; changed texts apply to boxes built later.
    static MessageBoxTexts texts;
    return texts;
}

uint16_t messageBoxRect(const Rect& bounds, std::string_view text, uint16_t options) {
    Host* host = Host::current();
    if (!host) return cmCancel;
    const MessageBoxTexts& texts = messageBoxTexts();
    auto* box = new Dialog(bounds, texts.titles[options & 3]);
    int w = box->size().x, h = box->size().y;
    box->insert(new StaticText(Rect(3, 2, w - 2, std::max(3, h - 3)), std::string(text), true));

    std::vector<Button*> buttons;
    for (size_t i = 0; i < std::size(buttonOrder); ++i)
        if (options & buttonOrder[i].option)
            buttons.push_back(new Button(Rect(0, 0, buttonWidth, 2), texts.buttons[i], buttonOrder[i].command,
                                         buttons.empty() ? bfDefault : bfNormal));
    // Three buttons take 3 * 10 + 2 * 2 = 34 cells, so in a box 40 wide they start at 3, 15 and
    // 27.
    int total = int(buttons.size()) * buttonWidth + std::max(0, int(buttons.size()) - 1) * buttonGap;
    int x = (w - total) / 2;
    for (Button* b : buttons) {
        b->moveTo(x, h - 3);
        box->insert(b);
        x += buttonWidth + buttonGap;
    }
    box->selectNext(false);
    return host->executeDialog(box, nullptr);
}

uint16_t messageBox(std::string_view text, uint16_t options) {
    Host* host = Host::current();
    if (!host) return cmCancel;
    Point area = host->modalArea()->size();
    int w = std::min(40, area.x), h = std::min(9, area.y);
    Rect r((area.x - w) / 2, (area.y - h) / 2, (area.x - w) / 2 + w, (area.y - h) / 2 + h);
    return messageBoxRect(r, text, options);
}

}  // namespace tui
