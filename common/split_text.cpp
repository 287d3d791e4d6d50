/*
 * Copies pieces off the front of a shrinking view.
 */
#include "common/split_text.h"

namespace common {

std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (;;) {
    size_t end = text.find(separator);
    // When end is npos, substr takes the whole rest.
    pieces.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

}  // namespace common
