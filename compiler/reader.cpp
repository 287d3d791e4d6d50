/*
 * Reads and upper-cases the line's rest, leaving its CR unread for the caller.
 */
#include "compiler/reader.h"

#include "compiler/text_limits.h"

namespace kc {

std::string readRestOfLineUpperCase() {
  std::string text;
  while (!atEndOfLine()) appendCapped(text, polishUpCase(readChar()));
  return text;
}

}  // namespace kc
