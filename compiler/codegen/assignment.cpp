// The assignment: a register loaded from a number, a register or a variable;
// a word or byte variable stored from the accumulator; a string copied.
#include <optional>
#include <string>
#include <string_view>

#include "common/mazowia.h"
#include "common/numbers.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

constexpr const Register& wordAccumulator = registerNamed("AX");
constexpr const Register& byteAccumulator = registerNamed("AL");

// The accumulator of a word ("%") or byte ("&") variable.
const Register& accumulatorFor(const std::string& name) { return name[0] == '%' ? wordAccumulator : byteAccumulator; }

// REG=number  ->  B0+r ib | B8+r iw
void loadImmediate(std::string_view destination) {
  uint16_t value = state().wordValue;
  if (namesByteRegister(destination) && value > 0xFF) raiseError(errNotByte);
  const Register* r = findRegister(destination);
  if (r == nullptr) return;
  emit(r->loadImmediate);
  emitImmediate(*r, value);
}

// REG=%VAR | REG=&VAR  ->  A1 lo hi | A0 lo hi: always the accumulator, whatever REG
void loadAccumulator(const std::string& source) {
  uint16_t address = lookupDataAddress(source);
  if (state().emitting() && address == 0) {
    state().currentWord = source;
    raiseError(errNoVariable);
  }
  emit(accumulatorFor(source).loadMemory);
  emitWord(address);
}

// A register of the other width moves nothing: AX=BL writes no code.
void warnIfOtherWidth(std::string_view destination, std::string_view source) {
  if (!state().sizing()) return;
  const Register* to = findRegister(destination);
  const Register* from = findRegister(source.substr(0, 3));
  if (to && from && to->bits != from->bits) warnNoCodeForOperands();
}

// REG=source  ->  an immediate load, an accumulator load or a register move
void assignRegister(std::string_view destination) {
  if (readWordParam()) return loadImmediate(destination);
  const std::string source = state().numberText;
  if (isWordOrByteName(source)) return loadAccumulator(source);
  // Tried as a register whatever it is; only the warnings need the tests.
  if (takenAsRegister(source)) warnIfOtherWidth(destination, source);
  emitRegisterMove(destination, source);
}

// The accumulator test: a source other than AX whose second letter is a
// register's (H, I, L, X) is moved into the accumulator before the store; a
// register of the other width, or a name that is none, moves nothing.
bool movesThroughAccumulator(const std::string& upperSource) {
  return upperSource.size() >= 2 && upperSource != wordAccumulator.name &&
         registerSecondLetters.contains(upperSource[1]);
}

// The sizing pass's warning about a source that is not stored: a remark
// after the value, or a variable, which the store never reads.
void warnAboutStoredSource(const std::string& upperSource) {
  if (!state().sizing() || common::convertNumber(upperSource)) return;
  if (holdsRemark(upperSource))
    warnRemarkInValue(upperSource);
  else if (sigilOf(upperSource) == '%' || sigilOf(upperSource) == '&' || sigilOf(upperSource) == '$')
    warn(Warning::SourceNotRead, statementPoint(), "\"" + upperSource + "\"");
}

// %VAR=source | &VAR=source  ->  [B8 iw | B0 ib] A3 lo hi | A2 lo hi
void storeAccumulator(const std::string& destination, const std::string& upperSource) {
  const Register& accumulator = accumulatorFor(destination);
  if (std::optional<int32_t> number = common::convertNumber(upperSource)) {
    emit(accumulator.loadImmediate);
    emitImmediate(accumulator, static_cast<uint16_t>(*number));
  }
  // The store goes where every read of the name goes.
  emit({static_cast<uint8_t>(accumulator.bits == 16 ? 0xA3 : 0xA2)});  // mov [a],ax | mov [a],al
  emitWord(lookupDataAddress(destination));
}

// $VAR=$OTHER  ->  BE s s BF d d FC 80 3C 24 A4 75 F9 (copies up to and including "$")
void copyString(uint16_t source, uint16_t destination) {
  emit({0xBE});
  emitWord(source);
  emit({0xBF});
  emitWord(destination);
  emit({0xFC, 0x80, 0x3C, 0x24, 0xA4, 0x75, 0xF9});
}

// $VAR=text  ->  B9 n 00 BE p p BF d d FC F3 A4 90, the text with 00 "$" placed at p
void copyLiteral(const std::string& text, uint16_t destination) {
  const std::string literal = cutLiteral(text, stringTerminators);
  emit({0xB9});
  emitWord(static_cast<uint16_t>(literal.size()));
  emit({0xBE});
  emitWord(placeData(literal));
  emit({0xBF});
  emitWord(destination);
  emit({0xFC, 0xF3, 0xA4, 0x90});
}

// VAR=source: the source is the whole rest of the line, commas included.
void assignVariable(const std::string& destination) {
  const std::string text = readRestOfLine();
  const std::string upperSource = common::polishUpCase(text);
  if (isWordOrByteName(destination) && movesThroughAccumulator(upperSource))
    emitRegisterMove(accumulatorFor(destination).name, upperSource);
  uint16_t target = requireVariableAddress(destination);
  if (isWordOrByteName(destination)) {
    warnAboutStoredSource(upperSource);
    return storeAccumulator(destination, upperSource);
  }
  if (sigilOf(destination) != '$') return;
  if (uint16_t source = lookupDataAddress(upperSource)) return copyString(source, target);
  copyLiteral(text, target);
}

}  // namespace

// REG=n | REG=REG | REG=%VAR | %VAR=src | &VAR=src | $VAR=src  ->  B0+r ib, B8+r iw |
//   8A/8B modrm | A1/A0 a a | [load] A3 a a | [load] A2 a a | 13-byte copy
void compileAssignment() {
  const std::string destination = state().currentWord;
  if (takenAsRegister(destination))
    assignRegister(std::string_view(destination).substr(0, 2));
  else
    assignVariable(destination);
}

}  // namespace kc
