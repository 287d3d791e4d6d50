// Push buttons: a caption with a hot letter, a command, an optional default role.
#pragma once
#include <string>

#include "tui/views/view.h"

namespace tui {

enum ButtonFlag : uint8_t {
    // clang-format off
    bfNormal    = 0x00,
    bfDefault   = 0x01,  // pressed by Enter when no other button has the focus
    bfLeftJust  = 0x02,
    bfBroadcast = 0x04,  // sends a broadcast to its owner instead of a command
    // clang-format on
};

class Button : public View {
public:
    Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags = bfNormal);
    const std::string& title() const { return title_; }
    uint16_t command() const { return command_; }
    // Sends the command (or the broadcast) as if clicked.
    virtual void press();
    // Hidden while `area` (the owner's, where the button may show) cuts its
    // caption, so no nameless stub stands in sight or takes the focus; shown
    // again once the caption fits. Its hot letter and default role stay.
    void fitInto(const Rect& area);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    std::span<const uint8_t> getPalette() const override;

private:
    void drawState(bool down);
    void trackMouse(Event& event);
    void pressByKey(Event& event);
    void answerBroadcast(Event& event);
    int captionX() const;
    std::string title_;
    uint16_t command_;
    uint8_t flags_;
    bool amDefault_;
    bool down_ = false;
    bool cut_ = false;  // hidden by fitInto
};

}  // namespace tui
