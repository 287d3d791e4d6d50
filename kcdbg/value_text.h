// A variable as the variables window shows it (name, kind, address, the
// value in decimal, hexadecimal and characters) and a value typed for it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runner/debug/program_table.h"

namespace kcdbg {

// "bajt", "slowo" or "tekst", by the variable's size.
std::string kindOf(const runner::debug::Variable& v);
// The bytes as characters between quotes: codes below 20h as dots.
std::string charactersOf(const std::vector<uint8_t>& bytes);
// One line: name (padded to nameWidth), kind, address, value; watched:
// marked as stopping when it changes.
std::string variableLine(const runner::debug::Variable& v, const std::vector<uint8_t>& bytes, size_t nameWidth,
                         bool watched);

// A number for a variable of size bytes (1 or 2): decimal (a minus for the
// two's complement), or hexadecimal after "$" as the language writes it;
// nothing when it is none or does not fit.
std::optional<uint16_t> parseValue(const std::string& text, uint16_t size);
// The bytes a number puts in a variable of its size, low byte first.
std::vector<uint8_t> bytesOfValue(uint16_t value, uint16_t size);

}  // namespace kcdbg
