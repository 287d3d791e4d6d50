// The number notation every Kolcan tool reads, in sources and at the console.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

// Leading blanks, an optional "+" or "-", then decimal digits or "$" and
// hexadecimal digits, and nothing after. Decimal numbers are signed 32-bit
// values; hexadecimal ones give the 32 bits. Nothing when the text is no
// number or does not fit.
std::optional<int32_t> convertNumber(std::string_view text);

}  // namespace common
