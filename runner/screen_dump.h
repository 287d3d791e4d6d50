// The text screen as UTF-8 lines, for --dump-screen and the last screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace runner {

// 25 lines of 80 characters, trailing blanks cut, each ended by LF.
std::string screenText(const std::vector<uint16_t>& cells);
bool writeScreenDump(const std::string& path, const std::vector<uint16_t>& cells);

}  // namespace runner
