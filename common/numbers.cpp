/*
 * Parses a number in one pass: blanks, sign and "$" are consumed in that order, then each digit is
 * looked up in a table, and the first bad character or excess magnitude gives nothing.
 */
#include "common/numbers.h"

#include <array>

namespace common {

namespace {

constexpr uint8_t notADigit = 0xFF;

// The value of each character as a hexadecimal digit; a decimal digit is
// one below 10. A table, as kc converts every operand it reads.
constexpr std::array<uint8_t, 256> digitValues = [] {
  std::array<uint8_t, 256> values{};
  values.fill(notADigit);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = values[c + ('a' - 'A')] = static_cast<uint8_t>(c - 'A' + 10);
  return values;
}();

}  // namespace

std::optional<int32_t> convertNumber(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end && *at == ' ') ++at;
  if (at == end) return std::nullopt;
  const bool negative = *at == '-';
  if (negative || *at == '+') ++at;
  const bool hexadecimal = at != end && *at == '$';
  if (hexadecimal) ++at;
  if (at == end) return std::nullopt;
  const unsigned base = hexadecimal ? 16 : 10;
  // Decimal "-2147483648" fits but "2147483648" does not; "$FFFFFFFF" fits and gives -1.
  const uint64_t limit = hexadecimal ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  uint64_t magnitude = 0;
  for (; at != end; ++at) {
    const unsigned digit = digitValues[static_cast<uint8_t>(*at)];
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so the next multiplication by at most 16 cannot overflow 64 bits.
    if (magnitude > limit) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(magnitude);
  // Negated unsigned, so 0x80000000 wraps to itself, the lowest int32_t, without signed overflow.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

}  // namespace common
