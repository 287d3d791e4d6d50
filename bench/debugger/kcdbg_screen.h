// What kcdbg's benchmarks type and wait for on its screen.
#pragma once
#include <string_view>

namespace kcdbgbench {

// The keys the benchmarks type, as an xterm sends them.
namespace key {
inline constexpr std::string_view f2 = "\x1BOQ", f9 = "\x1B[20~", down = "\x1B[B", ctrlPgUp = "\x1B[5;5~";
}  // namespace key

// What kcdbg writes last in its first frame: the key of the last label on
// its status line, the bottom row.
inline constexpr std::string_view kcdbgFullScreen = "Alt-X";

}  // namespace kcdbgbench
