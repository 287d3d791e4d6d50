// The colours of the BIOS screen as RGB: the 16 text colours, the default
// 256-colour palette of mode 13h, the CGA palettes of modes 04h-06h.
#pragma once
#include <cstdint>

#include "tui/terminal/ansi_painter.h"

namespace runner {

tui::Rgb textColour(uint8_t index);               // 0-15
tui::Rgb vgaColour(uint8_t index);                // mode 13h
tui::Rgb cgaColour(uint8_t mode, uint8_t pixel);  // modes 04h-06h

}  // namespace runner
