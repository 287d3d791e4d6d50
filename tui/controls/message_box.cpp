#include "tui/controls/message_box.h"

#include <algorithm>
#include <vector>

#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/controls/static_text.h"
#include "tui/views/host.h"

namespace tui {

namespace {

constexpr int boxWidth = 40, boxHeight = 9;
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

// The text's columns and rows in a box of a given size: from column 3 to a
// blank column before the right frame, from row 1 to the row above the buttons.
int textWidthIn(int boxColumns) { return std::max(1, boxColumns - 5); }
int textRowsIn(int boxRows) { return std::max(0, boxRows - 4); }

// 40 by 9 centred on the area, taller when the text needs it, never larger
// than the area; `lines` is how many lines the text wraps to in it.
Rect centredBox(Point area, std::string_view text, int& lines) {
    int w = std::min(boxWidth, area.x);
    lines = static_cast<int>(wrapText(text, textWidthIn(w)).size());
    int h = std::min(area.y, std::max(boxHeight, lines + 5));
    Point at{(area.x - w) / 2, (area.y - h) / 2};
    return Rect(at, at + Point{w, h});
}

// The rectangle moved onto the area and cut to it where it is larger.
Rect clampedOnto(const Rect& r, Point area) {
    int w = std::min(r.width(), area.x), h = std::min(r.height(), area.y);
    int x = std::clamp(r.a.x, 0, area.x - w), y = std::clamp(r.a.y, 0, area.y - h);
    return Rect(x, y, x + w, y + h);
}

// The wrapped lines that fit `rows`; when there are more, the last line (the
// question) keeps its place at the bottom and the lines before it give way.
std::vector<std::string> shownLines(std::string_view text, int width, int rows) {
    std::vector<std::string> lines = wrapText(text, width);
    if (static_cast<int>(lines.size()) > rows) {
        std::string last = lines.back();
        lines.resize(static_cast<std::size_t>(std::max(0, rows - 1)));
        if (rows > 0) lines.push_back(last);
    }
    return lines;
}

// The lines as one text, each ended by a line break but the last.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// No when asked to be the default (the safe answer to a question), else the first button.
uint16_t defaultCommandOf(uint16_t options) {
    if ((options & mfNoDefault) && (options & mfNoButton)) return cmNo;
    for (const auto& b : buttonOrder)
        if (options & b.option) return b.command;
    return 0;
}

// The requested buttons in their order, the default one marked.
std::vector<Button*> makeButtons(uint16_t options) {
    const MessageBoxTexts& texts = messageBoxTexts();
    std::vector<Button*> buttons;
    for (size_t i = 0; i < std::size(buttonOrder); ++i) {
        if (!(options & buttonOrder[i].option)) continue;
        uint16_t command = buttonOrder[i].command;
        uint8_t flags = command == defaultCommandOf(options) ? bfDefault : bfNormal;
        buttons.push_back(new Button(Rect(0, 0, buttonWidth, 2), texts.buttons[i], command, flags));
    }
    return buttons;
}

// Side by side and centred on the row above the bottom frame; narrower
// buttons and gaps when the box is too narrow for the usual ones.
void placeButtons(Point box, const std::vector<Button*>& buttons) {
    int count = static_cast<int>(buttons.size());
    if (count == 0) return;
    int room = box.x - 4;
    int width = buttonWidth, gap = buttonGap;
    if (count * width + (count - 1) * gap > room) {
        gap = 1;
        width = std::max(1, (room - (count - 1) * gap) / count);
    }
    int x = (box.x - (count * width + (count - 1) * gap)) / 2;
    int y = std::max(1, box.y - 3);
    for (Button* b : buttons) {
        b->changeBounds(Rect(x, y, x + width, y + 2));
        x += width + gap;
    }
}

// Lays its text and buttons out for the size it has, and again whenever a
// resized screen changes that size.
class MessageBox : public Dialog {
public:
    MessageBox(const Rect& bounds, std::string_view text, uint16_t options)
        : Dialog(bounds, messageBoxTexts().titles[options & 3]), text_(text), buttons_(makeButtons(options)) {
        textView_ = new StaticText(Rect(0, 0, 1, 1), "", true);
        insert(textView_);
        for (Button* b : buttons_) insert(b);
        layOut();
        for (Button* b : buttons_)
            if (b->command() == defaultCommandOf(options)) b->select();
    }
    void changeBounds(const Rect& bounds) override {
        Dialog::changeBounds(bounds);
        layOut();
    }

private:
    void layOut() {
        int rows = textRowsIn(size_.y);
        std::vector<std::string> lines = shownLines(text_, textWidthIn(size_.x), rows);
        // a blank row under the title while there is room for it
        int top = static_cast<int>(lines.size()) < rows ? 2 : 1;
        textView_->changeBounds(Rect(3, top, 3 + textWidthIn(size_.x), std::max(top, size_.y - 3)));
        textView_->setText(joinedLines(lines));
        placeButtons(size_, buttons_);
        fitButtons();
    }

    std::string text_;
    std::vector<Button*> buttons_;
    StaticText* textView_;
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
    return host->executeDialog(new MessageBox(clampedOnto(bounds, host->modalArea()->size()), text, options), nullptr);
}

uint16_t messageBox(std::string_view text, uint16_t options) {
    Host* host = Host::current();
    if (!host) return cmCancel;
    int lines = 0;
    return messageBoxRect(centredBox(host->modalArea()->size(), text, lines), text, options);
}

bool messageFits(std::string_view text) {
    Host* host = Host::current();
    if (!host) return true;
    int lines = 0;
    Rect box = centredBox(host->modalArea()->size(), text, lines);
    return lines <= textRowsIn(box.height());
}

}  // namespace tui
