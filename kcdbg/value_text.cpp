/*
 * Converts between a variable's bytes and the text the user reads or types. variableLine formats
 * bytes for display, parseValue checks typed input against the variable's size, and bytesOfValue
 * turns the result back into bytes, low byte first as variableLine reads them.
 */
#include "kcdbg/value_text.h"

#include <cctype>
#include <cstdio>

namespace kcdbg {

namespace {

// digits is the least width, not a limit. The buffer holds seven digits and the end mark.
std::string hexOf(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Longer text is not cut, so it pushes the columns after it to the right.
std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Decimal, hexadecimal after "$"; nothing past limit.
std::optional<uint32_t> unsignedOf(const std::string& digits, int base, uint32_t limit) {
  // Six digits at most keep the sum within 32 bits, even 0xFFFFFF; leading zeros count too.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    // A character that is no digit gets the value base, so the one test below refuses it, as it
    // does 'A' (10) in a decimal number.
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : std::isxdigit(static_cast<unsigned char>(c))
                      ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                      : base;
    if (d >= base) return std::nullopt;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  if (value > limit) return std::nullopt;
  return value;
}

}  // namespace

std::string kindOf(const runner::debug::Variable& v) { return v.size == 1 ? "bajt" : v.size == 2 ? "slowo" : "tekst"; }

std::string charactersOf(const std::vector<uint8_t>& bytes) {
  std::string text = "'";
  // Control codes show as dots; bytes from 0x20 up pass unchanged.
  for (uint8_t b : bytes) text += b < 0x20 ? '.' : static_cast<char>(b);
  return text + "'";
}

std::string variableLine(const runner::debug::Variable& v, const std::vector<uint8_t>& bytes, size_t nameWidth,
                         bool watched) {
  std::string line =
      (watched ? "*" : " ") + padded(v.name, nameWidth) + " " + padded(kindOf(v), 5) + " " + hexOf(v.address, 4) + "  ";
  if (bytes.size() == 1 || bytes.size() == 2) {
    // Low byte first: 0x34, 0x12 is 0x1234, shown as 4660. Other lengths get no number, only
    // characters.
    const unsigned value = bytes.size() == 1 ? bytes[0] : bytes[0] | bytes[1] << 8;
    line += padded(std::to_string(value), 5) + " $" + padded(hexOf(value, int(bytes.size()) * 2), 4) + " ";
  }
  return line + charactersOf(bytes);
}

std::optional<uint16_t> parseValue(const std::string& text, uint16_t size) {
  const uint32_t limit = size == 1 ? 0xFF : 0xFFFF;
  if (text.starts_with("$")) {
    auto value = unsignedOf(text.substr(1), 16, limit);
    return value ? std::optional<uint16_t>(static_cast<uint16_t>(*value)) : std::nullopt;
  }
  if (text.starts_with("-")) {
    // The lowest value is -128 for a byte and -32768 for a word.
    auto value = unsignedOf(text.substr(1), 10, (limit + 1) / 2);
    if (!value) return std::nullopt;
    // Two's complement in the variable's size: "-1" in a byte is 256 - 1 = 0xFF. The mask brings
    // "-0" from 256 back to 0.
    return static_cast<uint16_t>((limit + 1 - *value) & limit);
  }
  auto value = unsignedOf(text, 10, limit);
  return value ? std::optional<uint16_t>(static_cast<uint16_t>(*value)) : std::nullopt;
}

std::vector<uint8_t> bytesOfValue(uint16_t value, uint16_t size) {
  if (size == 1) return {static_cast<uint8_t>(value)};
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

}  // namespace kcdbg
