// Fixed texts of dialogs, and labels that pass their hot letter to a control.
#pragma once
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

// Wrapped at blanks, CR LF (or a lone CR or LF) breaks a line; centred when asked.
class StaticText : public View {
public:
    StaticText(const Rect& bounds, std::string text, bool centred = false);
    const std::string& text() const { return text_; }
    void setText(std::string text) {
        text_ = std::move(text);
        drawView();
    }
    void draw() override;
    std::span<const uint8_t> getPalette() const override;

private:
    std::string text_;
    bool centred_;
};

// Breaks text into lines at most width wide (CR LF, CR and LF end lines).
std::vector<std::string> wrapText(std::string_view text, int width);

class Label : public StaticText {
public:
    Label(const Rect& bounds, std::string text, View* link);
    View* link() const { return link_; }
    void draw() override;
    void handleEvent(Event& event) override;
    std::span<const uint8_t> getPalette() const override;

private:
    View* link_;
};

}  // namespace tui
