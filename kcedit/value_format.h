// A small printf-like formatter over a list of 32-bit values, with one
// directive of its own: "%N#" goes back to value N, so one value can be shown
// in several forms ("%c %0#%3d %0#%02x").
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kcedit {

// Directives: %c (the value's low byte as one character, a zero byte
// included), %d, %x (digits 0-9 and A-F), each with an optional '-' or '0'
// flag and a width; %N# to reuse value N; %% for a percent sign. A directive
// past the last value shows 0; anything unknown is copied as it stands.
std::string formatValues(std::string_view format, std::span<const uint32_t> values);

}  // namespace kcedit
