// The Polish words every program on the framework says alike: the message
// boxes' titles and buttons, a dialog's OK and cancel, low memory.
#pragma once
#include <string_view>

#include "tui/controls/message_box.h"

namespace tui::polish {

inline constexpr std::string_view okButton = "O~K~";
inline constexpr std::string_view cancelButton = "Anuluj";
inline constexpr std::string_view outOfMemory = "Brak pamieci!";

const MessageBoxTexts& messageBoxWords();

}  // namespace tui::polish
