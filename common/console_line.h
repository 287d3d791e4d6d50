// Reading one line typed at the console (or piped in).
#pragma once
#include <cstdio>
#include <string>

namespace common {

// Reads up to the next LF; drops the LF and a CR before it. Returns false
// only at end of input with nothing read (callers treat that as an empty line).
bool readConsoleLine(std::FILE* in, std::string& line);

}  // namespace common
