// Declarations: labels, ZMIENNA, STALA and the recording half of PROCEDURA.
// Labels and procedures are recorded in the sizing pass (so code may use
// them before they appear); variables and constants in the emitting pass,
// when their data addresses are known.
#include "common/mazowia.h"
#include "common/numbers.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

constexpr size_t stringBufferRoom = 254;  // 253 characters and DOS's CR
constexpr uint8_t stringBufferLimit = 0xFD;

// The type sigil of the variable or constant named by currentWord; error 8
// when it has none. Tested first, so a name that makes no entry is never
// counted as one.
char typeSigil() {
  const char sigil = sigilOf(state().currentWord);
  if (sigil != '%' && sigil != '&' && sigil != '$') raiseError(errBadVariableType);
  return sigil;
}

// The variable or constant named by currentWord: recorded at dataPointer in
// the emitting pass, only counted in the sizing pass.
SymbolEntry* recordDataName(SymbolKind kind, SizingCount& sizingCount) {
  CompileState& s = state();
  if (s.sizing()) {
    countSymbol(kind, sizingCount);
    return nullptr;
  }
  return &addSymbol(kind, s.dataPointer);
}

std::string littleEndian(uint16_t value, size_t bytes) {
  std::string text(1, static_cast<char>(value & 0xFF));
  if (bytes == 2) text += static_cast<char>(value >> 8);
  return text;
}

// The value of a numeric constant: its number, or 0 for any other text.
uint16_t constantValue(const std::string& text) {
  auto value = common::convertNumber(text);
  return value ? static_cast<uint16_t>(*value) : 0;
}

// What a constant of the sigil places for the text after "=".
std::string constantBytes(char sigil, const std::string& value) {
  switch (sigil) {
  case '%': return littleEndian(constantValue(value), 2);
  case '&': return littleEndian(constantValue(value), 1);
  default:
    // Cut so that both terminators stay: a string without its "$" would
    // print whatever memory follows.
    return cutLiteral(value, stringTerminators);
  }
}

}  // namespace

// :NAME  (sizing pass only) -> no code; the label is codeCounter here. The
// program runs on from it, as from a statement: a jump may land there.
void declareLabel() {
  addSymbol(SymbolKind::Label, state().codeCounter);
  state().statementFlow = StatementFlow::runsOn;
}

// ZMIENNA %name | &name | $name  ->  data 00 00 | 00 | FD 00, 254 x 00, "$"
void declareVariable() {
  CompileState& s = state();
  s.currentWord = readRestOfLineUpperCase();
  const char sigil = typeSigil();
  SymbolEntry* entry = recordDataName(SymbolKind::Variable, s.variablesCounted);
  switch (sigil) {
  case '%': emitData(std::string(2, '\0')); break;
  case '&': emitData(std::string(1, '\0')); break;
  case '$':
    // The header of DOS buffered input; the name means the text after it.
    emitData(std::string{static_cast<char>(stringBufferLimit), '\0'});
    if (entry) entry->address = static_cast<uint16_t>(entry->address + 2);
    emitData(std::string(stringBufferRoom, '\0') + '$');
    break;
  }
}

// STALA %name=number | &name=number | $name=text  ->  data lo hi | lo | text 00 "$"
void declareConstant() {
  CompileState& s = state();
  s.currentWord.clear();
  while (!atEndOfLine()) {
    uint8_t c = readChar();
    if (c == '=') break;
    appendCapped(s.currentWord, common::polishUpCase(c));
  }
  const std::string value = readRestOfLine();
  const char sigil = typeSigil();
  const size_t entriesBefore = s.constantsCounted.entries;
  recordDataName(SymbolKind::Constant, s.constantsCounted);
  const std::string bytes = constantBytes(sigil, value);
  emitData(bytes);
  if (s.sizing()) {
    // A name counted before is an error of the emitting pass, met where it
    // stands only if that pass compiles every statement.
    if (s.constantsCounted.entries != entriesBefore)
      s.replay.noteConstant({s.currentWord, bytes, s.statementStart});
    else
      s.replay.abandon();
  }
}

}  // namespace kc
