#include "compiler/codegen/statement_text.h"

#include "compiler/compile_state.h"
#include "compiler/errors.h"
#include "compiler/reader.h"

namespace kc {

std::string readLineText() {
  std::string text;
  while (!atEndOfLine()) {
    uint8_t character = readChar();
    if (text.size() < maxTextLength) text += static_cast<char>(character);
  }
  return text;
}

std::string cutLiteral(const std::string& text, const std::string& terminator) {
  return text.substr(0, maxTextLength - terminator.size()) + terminator;
}

uint16_t requireVariableAddress(const std::string& name) {
  if (state().sizing()) return 0;
  for (const SymbolEntry& entry : state().variableTable)
    if (entry.name == name) return entry.address;
  state().currentWord = name;
  raiseError(errNoVariable);
}

}  // namespace kc
