/*
 * Turns a pattern of hex bytes and data names into the bytes of a program, in two steps: the
 * tokens are counted first, since the address of the data depends on the size of all the code.
 */
#include "tests/compiler/support/code_pattern.h"

#include <sstream>
#include <vector>

namespace kctest {

Bytes expandCodePattern(const std::string& pattern, char tokenStart, const DataOffsetOf& dataOffsetOf) {
  std::istringstream in(pattern);
  std::vector<std::string> tokens;
  size_t codeSize = 0;
  for (std::string token; in >> token; tokens.push_back(token)) codeSize += token[0] == tokenStart ? 2 : 1;
  // The code is loaded at 0x100 with the data right after it, so ten bytes of code put the data at
  // 0x10A.
  const uint16_t dataBase = static_cast<uint16_t>(0x100 + codeSize);
  Bytes bytes;
  for (const std::string& token : tokens) {
    if (token[0] != tokenStart) {
      bytes.push_back(static_cast<uint8_t>(std::stoi(token, nullptr, 16)));
      continue;
    }
    const uint16_t address = static_cast<uint16_t>(dataBase + dataOffsetOf(token));
    bytes.push_back(static_cast<uint8_t>(address & 0xFF));
    bytes.push_back(static_cast<uint8_t>(address >> 8));
  }
  return bytes;
}

}  // namespace kctest
