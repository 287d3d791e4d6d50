// The screen's characters as UTF-8: the text screen as lines for
// --dump-screen, console bytes for a terminal.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// 25 lines of 80 characters, trailing blanks cut, each ended by LF.
std::string screenText(const std::vector<uint16_t>& cells);
bool writeScreenDump(const std::string& path, const std::vector<uint16_t>& cells);
// Console bytes for a terminal: each byte its glyph as UTF-8, except the
// controls a teletype acts on (BEL, BS, TAB, LF, CR), so no byte of the
// program's reaches the terminal as an escape sequence.
std::string terminalTextOf(std::string_view bytes);

}  // namespace runner
