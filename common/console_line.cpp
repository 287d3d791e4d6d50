/*
 * Collects a line byte by byte, so its length has no fixed limit and NUL bytes are kept.
 */
#include "common/console_line.h"

namespace common {

bool readConsoleLine(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  bool readAny = false;
  while ((c = std::fgetc(in)) != EOF) {
    readAny = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return readAny;
}

}  // namespace common
