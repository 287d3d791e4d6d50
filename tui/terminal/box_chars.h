// The screen codes views draw lines, frames, arrows and marks with (code
// page 437 positions, shown at the terminal as the characters in the comments).
#pragma once
#include <cstdint>

namespace tui {

// Single lines.
// clang-format off
inline constexpr uint8_t boxHorizontal  = 0xC4;  // ─
inline constexpr uint8_t boxVertical    = 0xB3;  // │
inline constexpr uint8_t boxTopLeft     = 0xDA;  // ┌
inline constexpr uint8_t boxTopRight    = 0xBF;  // ┐
inline constexpr uint8_t boxBottomLeft  = 0xC0;  // └
inline constexpr uint8_t boxBottomRight = 0xD9;  // ┘
inline constexpr uint8_t boxTeeRight    = 0xC3;  // ├ (a line leaves to the right)
inline constexpr uint8_t boxTeeLeft     = 0xB4;  // ┤
// Double lines, and single lines meeting them.
inline constexpr uint8_t boxDoubleHorizontal  = 0xCD;  // ═
inline constexpr uint8_t boxDoubleVertical    = 0xBA;  // ║
inline constexpr uint8_t boxDoubleTopLeft     = 0xC9;  // ╔
inline constexpr uint8_t boxDoubleTopRight    = 0xBB;  // ╗
inline constexpr uint8_t boxDoubleBottomLeft  = 0xC8;  // ╚
inline constexpr uint8_t boxDoubleBottomRight = 0xBC;  // ╝
inline constexpr uint8_t boxDoubleTeeRight    = 0xC7;  // ╟
inline constexpr uint8_t boxDoubleTeeLeft     = 0xB6;  // ╢
// Arrows and marks.
inline constexpr uint8_t markRight      = 0x10;  // ►
inline constexpr uint8_t markLeft       = 0x11;  // ◄
inline constexpr uint8_t markUp         = 0x1E;  // ▲
inline constexpr uint8_t markDown       = 0x1F;  // ▼
inline constexpr uint8_t arrowUp        = 0x18;  // ↑
inline constexpr uint8_t arrowDown      = 0x19;  // ↓
inline constexpr uint8_t arrowUpDown    = 0x12;  // ↕
inline constexpr uint8_t shadeLight     = 0xB0;  // ░
inline constexpr uint8_t shadeMedium    = 0xB1;  // ▒
inline constexpr uint8_t blockSmall     = 0xFE;  // ■
inline constexpr uint8_t halfBlockLeft  = 0xDD;  // ▌
inline constexpr uint8_t halfBlockRight = 0xDE;  // ▐
inline constexpr uint8_t halfBlockUpper = 0xDF;  // ▀
inline constexpr uint8_t halfBlockLower = 0xDC;  // ▄
inline constexpr uint8_t blockFull      = 0xDB;  // █
inline constexpr uint8_t sunMark        = 0x0F;  // ☼
// clang-format on

}  // namespace tui
