#include "converter/page_numbers.h"

#include <string>

#include "common/console_line.h"
#include "common/numbers.h"

namespace kodmik {

namespace {

constexpr size_t maxAnswerLength = 32;

// A space or a control byte ends the answer.
bool isAnswerByte(char c) { return static_cast<uint8_t>(c) > ' '; }

}  // namespace

std::optional<int16_t> convertPageNumber(std::string_view text) {
  const std::optional<int32_t> number = common::convertNumber(text);
  if (!number) return std::nullopt;
  return static_cast<int16_t>(static_cast<uint16_t>(*number));
}

std::optional<int16_t> readConsoleNumber(std::FILE* in) {
  std::string line;
  for (;;) {
    if (!common::readConsoleLine(in, line)) return std::nullopt;
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;  // an empty line: the answer is still to come
    size_t end = start;
    while (end < line.size() && end - start < maxAnswerLength && isAnswerByte(line[end])) ++end;
    return convertPageNumber(std::string_view(line).substr(start, end - start)).value_or(0);
  }
}

}  // namespace kodmik
