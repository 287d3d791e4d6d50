/*
 * Gathers operand text up to the line end, fits literals to the length limit and turns variable
 * names into addresses.
 */
#include "compiler/codegen/statement_text.h"

#include "compiler/compile_state.h"
#include "compiler/errors.h"
#include "compiler/reader.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

std::string readLineText() {
  std::string text;
  while (!atEndOfLine()) appendCapped(text, readChar());
  return text;
}

std::string cutLiteral(const std::string& text, const std::string& terminator) {
  // The terminator must not be longer than longestText, or the unsigned subtraction wraps and
  // nothing is cut.
  return text.substr(0, longestText - terminator.size()) + terminator;
}

uint16_t requireVariableAddress(const std::string& name) {
  if (state().sizing()) return 0;
  if (const SymbolEntry* variable = findSymbol(SymbolKind::Variable, name)) return variable->address;
  // The error names currentWord, so the missing name goes there first.
  state().currentWord = name;
  raiseError(errNoVariable);
}

}  // namespace kc
