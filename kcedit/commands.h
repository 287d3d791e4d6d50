// The editor's own command numbers.
#pragma once
#include <cstdint>

namespace kcedit {

inline constexpr uint16_t cmCompile = 102;
inline constexpr uint16_t cmAbout = 103;
inline constexpr uint16_t cmAsciiChart = 104;
// Broadcast by a chart's grid to its own window; infoLong holds the code.
inline constexpr uint16_t cmCharPicked = 910;

}  // namespace kcedit
