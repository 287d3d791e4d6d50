#include "compiler/params.h"

#include "common/mazowia.h"
#include "common/numbers.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/errors.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

constexpr size_t longestNumberOperand = 25;  // the longest name a table holds
constexpr size_t byteDigitsRead = 3;

// One operand: the text up to the next "," (consumed, not kept) or the end
// of the line (not consumed). currentChar doubles as the delimiter: the
// loop stops once the character read last is ",", so it starts from 0 (the
// comma before this operand must not stop it), and the comma stays in
// currentChar for the caller to see.
void readOperand(std::string& target, bool upperCase) {
  CompileState& s = state();
  s.currentChar = 0;
  target.clear();
  while (!atEndOfLine() && s.currentChar != ',') {
    uint8_t c = readChar();
    if (c != ',') appendCapped(target, upperCase ? common::polishUpCase(c) : c);
  }
}

}  // namespace

void readParam(ParamMode mode) {
  CompileState& s = state();
  if (mode != ParamMode::Number) {
    readOperand(s.paramText, mode == ParamMode::UpperCase);
    return;
  }
  readOperand(s.numberText, true);
  s.wordValue = requireWordNumber(s.numberText);
  s.currentChar = 0;
}

bool readWordParam() {
  CompileState& s = state();
  s.byteValue = 0;
  s.wordValue = 0;
  readOperand(s.numberText, true);
  if (s.numberText.size() > longestNumberOperand) raiseError(errNotWord);
  if (s.numberText.empty()) s.numberText.push_back('0');
  auto value = common::convertNumber(s.numberText);
  s.wordValue = value ? static_cast<uint16_t>(*value) : 0;
  return value.has_value();
}

namespace {

// The sizing pass warns when the three characters left out a digit that
// counts: " 100" is read as 10 and "1000" as 100, while "10" is whole.
void warnIfDigitsDropped(uint8_t byteRead) {
  const std::string& text = state().numberText;
  if (!state().sizing() || text.size() <= byteDigitsRead) return;
  const std::optional<int32_t> whole = common::convertNumber(text);
  if (whole && *whole != byteRead)
    warn(Warning::ByteOperandCut, statementPoint(), "\"" + text + "\" czytana jako " + std::to_string(byteRead));
}

}  // namespace

bool readByteParam() {
  CompileState& s = state();
  s.byteValue = 0;
  s.wordValue = 0;
  readWordParam();
  s.currentChar = 0;
  auto value = common::convertNumber(s.numberText.substr(0, byteDigitsRead));
  s.byteValue = value ? static_cast<uint8_t>(*value) : 0;
  const bool isByte = value && *value <= 255;
  if (isByte) warnIfDigitsDropped(s.byteValue);
  return isByte;
}

uint16_t requireWordNumber(const std::string& text) {
  const std::optional<int32_t> number = common::convertNumber(text);
  if (!number) {
    state().numberText = text;
    raiseError(errNotWord);
  }
  return static_cast<uint16_t>(*number);
}

bool takenAsRegister(const std::string& text) {
  if (!isRegisterName(text)) return false;
  if (state().sizing() && !findRegister(text))
    warn(Warning::NotARegister, statementPoint(), "\"" + text + "\"");
  return true;
}

bool isRegisterName(const std::string& text) {
  // Loose on purpose: any first letter and any second letter of the register
  // names, so SX and AI select a register form that then writes nothing.
  return text.size() >= 2 && registerFirstLetters.contains(text[0]) && registerSecondLetters.contains(text[1]);
}

uint16_t lookupDataAddress(const std::string& name) {
  CompileState& s = state();
  // Side by side: the lower entry number wins, a constant at equal numbers.
  size_t variable = findSymbolNumber(SymbolKind::Variable, name);
  size_t constant = findSymbolNumber(SymbolKind::Constant, name);
  s.wordValue = 0;
  if (constant != 0 && (variable == 0 || constant <= variable))
    s.wordValue = s.constantTable[constant - 1].address;
  else if (variable != 0)
    s.wordValue = s.variableTable[variable - 1].address;
  return s.wordValue;
}

}  // namespace kc
