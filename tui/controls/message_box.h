// Message boxes: a kind (its title), a text, buttons left to right yes, no,
// OK, cancel. Every title and caption can be set by the application.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "tui/terminal/geometry.h"

namespace tui {

enum MessageBoxOption : uint16_t {
    // clang-format off
    mfWarning      = 0x0000,
    mfError        = 0x0001,
    mfInformation  = 0x0002,
    mfConfirmation = 0x0003,
    mfYesButton    = 0x0100,
    mfNoButton     = 0x0200,
    mfOKButton     = 0x0400,
    mfCancelButton = 0x0800,
    mfNoDefault    = 0x1000,  // No, not the first button, is the default and has the focus
    // clang-format on
    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

struct MessageBoxTexts {
    // warning, error, information, confirmation
    std::array<std::string, 4> titles{"Warning", "Error", "Information", "Confirm"};
    // yes, no, OK, cancel
    std::array<std::string, 4> buttons{"~Y~es", "~N~o", "O~K~", "Cancel"};
};
MessageBoxTexts& messageBoxTexts();

// 40 by 9, centred on the desktop; taller when the text needs more rows, and
// never larger than the desktop. Returns the command of the pressed button
// (12 yes, 13 no, 10 OK, 11 cancel; Esc gives 11). A text that still does
// not fit keeps its last line (the question); the buttons narrow to stay
// inside the frame.
uint16_t messageBox(std::string_view text, uint16_t options);
// The same at a given rectangle of the desktop (clamped onto it).
uint16_t messageBoxRect(const Rect& bounds, std::string_view text, uint16_t options);
// Whether messageBox would show every line of the text on the current desktop.
bool messageFits(std::string_view text);

}  // namespace tui
