/*
 * Turns number text into a signed 16-bit value. convertNumber checks sign, base and digits against
 * a 32-bit limit, then keeps the low 16 bits. readConsoleNumber reads lines until one holds a word
 * and sends that word through convertNumber.
 */
#include "converter/numbers.h"

#include <string>

#include "common/consoleline.h"

namespace {

constexpr size_t maxAnswerLength = 32;

// Gives -1 also for a digit too large for the base: 'a' is worth 10, so base 10 refuses it.
int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::optional<int16_t> convertNumber(std::string_view text) {
  size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }
  if (pos == text.size()) return std::nullopt;
  // Decimal numbers are signed 32-bit values; hexadecimal ones give the 32 bits.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    int digit = digitValue(text[pos], base);
    if (digit < 0) return std::nullopt;
    // The limit test after each digit keeps magnitude within 32 bits, so this step cannot overflow
    // 64 bits however long the text is.
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(magnitude);
  // For "-1" this gives FFFFFFFF, whose low half FFFF is -1 again as int16_t.
  if (negative) bits = 0u - bits;
  return static_cast<int16_t>(static_cast<uint16_t>(bits));
}

std::optional<int16_t> readConsoleNumber(std::FILE* in) {
  std::string line;
  for (;;) {
    if (!readConsoleLine(in, line)) return std::nullopt;
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;  // an empty line: the answer is still to come
    size_t end = start;
    while (end < line.size() && end - start < maxAnswerLength && static_cast<uint8_t>(line[end]) > ' ') ++end;
    return convertNumber(std::string_view(line).substr(start, end - start)).value_or(0);
  }
}
