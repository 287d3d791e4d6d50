// Cutting a text at every separator.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The pieces between the separators, empty ones kept: n separators make n + 1
// pieces, so "" is one empty piece and "a/" is "a" and "".
std::vector<std::string> splitAt(std::string_view text, char separator);

}  // namespace common
