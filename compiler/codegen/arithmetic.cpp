// ZWIEKSZ, ZMNIEJSZ and POROWNAJ on a register or a word or byte variable.
#include <array>
#include <string>
#include <string_view>

#include "compiler/codegen/code_bytes.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/reader.h"
#include "compiler/symbols.h"

namespace kc {

namespace {

enum Step : size_t { Increase, Decrease };

struct StepByOne {
  std::string_view name;
  std::array<CodeBytes, 2> bytes;  // inc, dec; none for SI and DI
};

constexpr std::array<StepByOne, 14> stepsByOne = {{
    {"AL", {{{0xFE, 0xC0}, {0xFE, 0xC8}}}},
    {"CL", {{{0xFE, 0xC1}, {0xFE, 0xC9}}}},
    {"DL", {{{0xFE, 0xC2}, {0xFE, 0xCA}}}},
    {"BL", {{{0xFE, 0xC3}, {0xFE, 0xCB}}}},
    {"AH", {{{0xFE, 0xC4}, {0xFE, 0xCC}}}},
    {"CH", {{{0xFE, 0xC5}, {0xFE, 0xCD}}}},
    {"DH", {{{0xFE, 0xC6}, {0xFE, 0xCE}}}},
    {"BH", {{{0xFE, 0xC7}, {0xFE, 0xCF}}}},
    {"AX", {{{0x40},       {0x48}}}},
    {"CX", {{{0x41},       {0x49}}}},
    {"DX", {{{0x42},       {0x4A}}}},
    {"BX", {{{0x43},       {0x4B}}}},
    {"SI", {{{},           {}}}},
    {"DI", {{{},           {}}}},
}};

// Followed by the amount: one byte for a byte register, a word otherwise.
struct StepByAmount {
  std::string_view name;
  std::array<CodeBytes, 2> bytes;  // add, sub
};

constexpr std::array<StepByAmount, 14> stepsByAmount = {{
    {"AL", {{{0x04},       {0x2C}}}},
    {"CL", {{{0x80, 0xC1}, {0x80, 0xE9}}}},
    {"DL", {{{0x80, 0xC2}, {0x80, 0xEA}}}},
    {"BL", {{{0x80, 0xC3}, {0x80, 0xEB}}}},
    {"AH", {{{0x80, 0xC4}, {0x80, 0xEC}}}},
    {"CH", {{{0x80, 0xC5}, {0x80, 0xED}}}},
    {"DH", {{{0x80, 0xC6}, {0x80, 0xEE}}}},
    {"BH", {{{0x80, 0xC7}, {0x80, 0xEF}}}},
    {"AX", {{{0x05},       {0x2D}}}},
    {"CX", {{{0x81, 0xC1}, {0x81, 0xE9}}}},
    {"DX", {{{0x81, 0xC2}, {0x81, 0xEA}}}},
    {"BX", {{{0x81, 0xC3}, {0x81, 0xEB}}}},
    {"SI", {{{0x81, 0xC6}, {0x81, 0xEE}}}},
    {"DI", {{{0x81, 0xC7}, {0x81, 0xEF}}}},
}};

// cmp register, immediate; followed by the value as for StepByAmount.
struct CompareRegister {
  std::string_view name;
  CodeBytes bytes;
};

constexpr std::array<CompareRegister, 14> registerCompares = {{
    {"AL", {0x3C}},
    {"CL", {0x80, 0xF9}},
    {"DL", {0x80, 0xFA}},
    {"BL", {0x80, 0xFB}},
    {"AH", {0x80, 0xFC}},
    {"CH", {0x80, 0xFD}},
    {"DH", {0x80, 0xFE}},
    {"BH", {0x80, 0xFF}},
    {"AX", {0x3D}},
    {"CX", {0x81, 0xF9}},
    {"DX", {0x81, 0xFA}},
    {"BX", {0x81, 0xFB}},
    {"SI", {0x81, 0xFE}},
    {"DI", {0x81, 0xFF}},
}};

// The memory operation after the accumulator load: op [address], ax | al.
struct VariableOperation {
  CodeBytes word;
  CodeBytes byte;
};

constexpr VariableOperation addToVariable = {{0x01, 0x06}, {0x00, 0x06}};
constexpr VariableOperation subtractFromVariable = {{0x29, 0x06}, {0x28, 0x06}};
constexpr VariableOperation compareVariable = {{0x39, 0x06}, {0x38, 0x06}};
constexpr std::array<VariableOperation, 2> variableSteps = {addToVariable, subtractFromVariable};

void emitImmediate(std::string_view registerName, uint16_t value) {
  if (namesByteRegister(registerName))
    emit({static_cast<uint8_t>(value)});
  else
    emitWord(value);
}

// mov ax, value; op [address], ax  |  mov al, value; op [address], al
void emitThroughAccumulator(bool word, uint16_t value, const VariableOperation& operation, uint16_t address) {
  if (word) {
    emit({0xB8});
    emitWord(value);
    emitBytes(operation.word);
  } else {
    emit({0xB0, static_cast<uint8_t>(value)});
    emitBytes(operation.byte);
  }
  emitWord(address);
}

// ZWIEKSZ REG  ->  FE C0+r | 40+r;   ZWIEKSZ REG, n  ->  04 ib | 05 iw | 80 C0+r ib | 81 C0+r iw
void stepRegister(std::string_view name, Step step) {
  if (atEndOfLine()) {
    if (const StepByOne* row = findRegisterRow(stepsByOne, name)) emitBytes(row->bytes[step]);
    return;
  }
  if (!readWordParam()) return;
  const StepByAmount* row = findRegisterRow(stepsByAmount, name);
  if (row == nullptr) return;
  emitBytes(row->bytes[step]);
  emitImmediate(name, state().wordValue);
}

// ZWIEKSZ %VAR[, n]  ->  B8 iw 01 06 a a;   ZWIEKSZ &VAR[, n]  ->  B0 ib 00 06 a a
void stepVariable(const std::string& name, Step step) {
  uint16_t amount = 1;
  if (!atEndOfLine()) {
    readWordParam();
    amount = state().wordValue;
  }
  if (!isWordOrByteName(name)) raiseError(errBadParameter);
  uint16_t address = requireVariableAddress(name);
  emitThroughAccumulator(sigilOf(name) == '%', amount, variableSteps[step], address);
}

// ZWIEKSZ and ZMNIEJSZ share their forms; the step picks the bytes.
void compileStep(Step step) {
  readParam(ParamMode::UpperCase);
  const std::string target = state().paramText;
  if (isRegisterName(target))
    stepRegister(std::string_view(target).substr(0, 2), step);
  else
    stepVariable(target, step);
}

// A byte register takes its value through the byte reader (its first three
// characters), but the range test looks at the whole operand.
uint16_t readCompareValue(std::string_view name) {
  if (!namesByteRegister(name)) {
    readWordParam();
    return state().wordValue;
  }
  readByteParam();
  if (state().wordValue > 0xFF) raiseError(errNotByte);
  return state().byteValue;
}

// POROWNAJ REG[, n]  ->  3C ib | 3D iw | 80 F8+r ib | 81 F8+r iw
void compareWithRegister(std::string_view name) {
  uint16_t value = readCompareValue(name);
  const CompareRegister* row = findRegisterRow(registerCompares, name);
  if (row == nullptr) return;
  emitBytes(row->bytes);
  emitImmediate(name, value);
}

// POROWNAJ %VAR, n  ->  B8 iw 39 06 a a;   POROWNAJ &VAR, n  ->  B0 ib 38 06 a a
void compareWithVariable(const std::string& name) {
  uint16_t address = requireVariableAddress(name);
  if (atEndOfLine()) raiseError(errMissingParameter);
  readWordParam();
  emitThroughAccumulator(sigilOf(name) == '%', state().wordValue, compareVariable, address);
}

}  // namespace

// ZWIEKSZ target[, amount]  ->  FE C0+r | 40+r | 04 ib | 05 iw | 80 C0+r ib | 81 C0+r iw |
//   B8 iw 01 06 a a | B0 ib 00 06 a a
void compileZwieksz() { compileStep(Increase); }

// ZMNIEJSZ target[, amount]  ->  FE C8+r | 48+r | 2C ib | 2D iw | 80 E8+r ib | 81 E8+r iw |
//   B8 iw 29 06 a a | B0 ib 28 06 a a
void compileZmniejsz() { compileStep(Decrease); }

// POROWNAJ target, value  ->  3C ib | 3D iw | 80 F8+r ib | 81 F8+r iw | B8 iw 39 06 a a | B0 ib 38 06 a a
void compilePorownaj() {
  readParam(ParamMode::UpperCase);
  const std::string target = state().paramText;
  if (isRegisterName(target))
    compareWithRegister(std::string_view(target).substr(0, 2));
  else
    compareWithVariable(target);
}

}  // namespace kc
