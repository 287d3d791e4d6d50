// ZWIEKSZ, ZMNIEJSZ and POROWNAJ on a register or a word or byte variable.
#include <string>
#include <string_view>

#include "compiler/codegen/code_bytes.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/symbols.h"

namespace kc {

namespace {

// The memory operation after the accumulator load: op [address], ax | al.
struct VariableOperation {
  CodeBytes word;
  CodeBytes byte;
};

constexpr VariableOperation addToVariable = {{0x01, 0x06}, {0x00, 0x06}};
constexpr VariableOperation subtractFromVariable = {{0x29, 0x06}, {0x28, 0x06}};
constexpr VariableOperation compareVariable = {{0x39, 0x06}, {0x38, 0x06}};

// What ZWIEKSZ and ZMNIEJSZ write: the register columns by one and by an
// amount, and the variable operation.
struct Step {
  CodeBytes Register::*byOne;
  CodeBytes Register::*byAmount;
  VariableOperation variable;
};

constexpr Step increase = {&Register::increment, &Register::addImmediate, addToVariable};
constexpr Step decrease = {&Register::decrement, &Register::subtractImmediate, subtractFromVariable};

// mov ax, value; op [address], ax  |  mov al, value; op [address], al
void emitThroughAccumulator(bool word, uint16_t value, const VariableOperation& operation, uint16_t address) {
  if (word) {
    emit({0xB8});
    emitWord(value);
    emit(operation.word);
  } else {
    emit({0xB0, static_cast<uint8_t>(value)});
    emit(operation.byte);
  }
  emitWord(address);
}

// ZWIEKSZ REG  ->  FE C0+r | 40+r;   ZWIEKSZ REG, n  ->  04 ib | 05 iw | 80 C0+r ib | 81 C0+r iw
// SI and DI by one, and an amount that is no number, write nothing.
void stepRegister(std::string_view name, const Step& step) {
  const Register* r = findRegister(name);
  if (atEndOfLine()) {
    if (r == nullptr) return;
    if (r->*step.byOne == CodeBytes{}) warnNoCodeForOperands();
    emit(r->*step.byOne);
    return;
  }
  if (!readWordParam()) {
    if (r != nullptr && !holdsRemark(state().numberText)) warnNoCodeForOperands();
    return;
  }
  if (r == nullptr) return;
  emit(r->*step.byAmount);
  emitImmediate(*r, state().wordValue);
}

// ZWIEKSZ %VAR[, n]  ->  B8 iw 01 06 a a;   ZWIEKSZ &VAR[, n]  ->  B0 ib 00 06 a a
void stepVariable(const std::string& name, const Step& step) {
  uint16_t amount = 1;
  if (!atEndOfLine()) {
    if (!readWordParam()) warnNotANumber();
    amount = state().wordValue;
  }
  if (!isWordOrByteName(name)) raiseError(errBadParameter);
  uint16_t address = requireVariableAddress(name);
  emitThroughAccumulator(sigilOf(name) == '%', amount, step.variable, address);
}

// ZWIEKSZ and ZMNIEJSZ share their forms; the step picks the bytes.
void compileStep(const Step& step) {
  readParam(ParamMode::UpperCase);
  const std::string target = state().paramText;
  if (takenAsRegister(target))
    stepRegister(std::string_view(target).substr(0, 2), step);
  else
    stepVariable(target, step);
}

// A byte register takes its value through the byte reader (its first three
// characters), but the range test looks at the whole operand.
uint16_t readCompareValue(std::string_view name) {
  if (!namesByteRegister(name)) {
    if (!readWordParam()) warnNotANumber();
    return state().wordValue;
  }
  if (!readByteParam()) warnNotANumber();
  if (state().wordValue > 0xFF) raiseError(errNotByte);
  return state().byteValue;
}

// POROWNAJ REG[, n]  ->  3C ib | 3D iw | 80 F8+r ib | 81 F8+r iw
void compareWithRegister(std::string_view name) {
  uint16_t value = readCompareValue(name);
  const Register* r = findRegister(name);
  if (r == nullptr) return;
  emit(r->compareImmediate);
  emitImmediate(*r, value);
}

// POROWNAJ %VAR, n  ->  B8 iw 39 06 a a;   POROWNAJ &VAR, n  ->  B0 ib 38 06 a a
void compareWithVariable(const std::string& name) {
  uint16_t address = requireVariableAddress(name);
  if (atEndOfLine()) raiseError(errMissingParameter);
  if (!readWordParam()) warnNotANumber();
  emitThroughAccumulator(sigilOf(name) == '%', state().wordValue, compareVariable, address);
}

}  // namespace

// ZWIEKSZ target[, amount]  ->  FE C0+r | 40+r | 04 ib | 05 iw | 80 C0+r ib | 81 C0+r iw |
//   B8 iw 01 06 a a | B0 ib 00 06 a a
void compileZwieksz() { compileStep(increase); }

// ZMNIEJSZ target[, amount]  ->  FE C8+r | 48+r | 2C ib | 2D iw | 80 E8+r ib | 81 E8+r iw |
//   B8 iw 29 06 a a | B0 ib 28 06 a a
void compileZmniejsz() { compileStep(decrease); }

// POROWNAJ target, value  ->  3C ib | 3D iw | 80 F8+r ib | 81 F8+r iw | B8 iw 39 06 a a | B0 ib 38 06 a a
void compilePorownaj() {
  readParam(ParamMode::UpperCase);
  const std::string target = state().paramText;
  if (takenAsRegister(target))
    compareWithRegister(std::string_view(target).substr(0, 2));
  else
    compareWithVariable(target);
}

}  // namespace kc
