// The program the run benchmarks time: a copy of the one given with a line
// after its end, which no run reaches, for a breakpoint that must cost the
// run little. The rest runs as the original does.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/test_files.h"

namespace kcdbgbench {

// Writes the copy of the source's text; the line no run reaches.
inline int writeUnreachedCopy(const std::string& text, const std::filesystem::path& copy) {
  kolcantest::writeWholeFile(copy, text + "PISZL Nigdy\r\nKONIEC\r\n");
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace kcdbgbench
