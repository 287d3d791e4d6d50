#include "compiler/reader.h"

#include "common/mazowia.h"
#include "compiler/text_limits.h"

namespace kc {

std::string readRestOfLine() {
  std::string text;
  while (!atEndOfLine()) appendCapped(text, readChar());
  return text;
}

std::string readRestOfLineUpperCase() { return common::polishUpCase(readRestOfLine()); }

}  // namespace kc
