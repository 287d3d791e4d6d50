// The BIOS video services (INT 10h): clear the screen, place the cursor, set
// the video mode, plot a pixel, write a character with an attribute. Each
// operand is loaded into the register the BIOS takes it in.
#include <optional>
#include <string>

#include "common/numbers.h"
#include "compiler/codegen/code_bytes.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/reader.h"

namespace kc {

namespace {

// A register an operand is loaded into, with its two load encodings.
struct LoadTarget {
  const char* name;
  bool word;                 // read with readWordParam, else readByteParam
  uint8_t immediateOpcode;   // mov reg,value
  CodeBytes memoryLoad;      // mov reg,[address], the address following
};

enum Target { targetAL, targetBL, targetBH, targetDL, targetDH, targetCX, targetDX };

constexpr LoadTarget loadTargets[] = {
    // register  word   value   [address]
    {"AL",       false, 0xB0,   {0xA0}},
    {"BL",       false, 0xB3,   {0x8A, 0x1E}},
    {"BH",       false, 0xB7,   {0x8A, 0x3E}},
    {"DL",       false, 0xB2,   {0x8A, 0x16}},
    {"DH",       false, 0xB6,   {0x8A, 0x36}},
    {"CX",       true,  0xB9,   {0x8B, 0x0E}},
    {"DX",       true,  0xBA,   {0x8B, 0x16}},
};

constexpr uint8_t defaultAttribute = 7;  // light grey on black

enum class OperandKind { Number, Register, Name };

struct Operand {
  OperandKind kind;
  uint16_t value;    // the number, or the name's address
  std::string text;  // as read, upper-cased
};

// The address of a declared variable or constant. A number the byte reader
// refused (300) is error 2, in the sizing pass already since it needs no
// name; a name that is none is error 7 in the emitting pass (the sizing pass
// counts the load from address 0).
uint16_t nameAddress(const std::string& name) {
  if (common::convertNumber(name)) {
    state().numberText = name;
    raiseError(errNotByte);
  }
  uint16_t address = lookupDataAddress(name);
  if (address == 0 && state().emitting()) {
    state().currentWord = name;
    raiseError(errNoVariable);
  }
  return address;
}

// Reads one operand with the reader of the target's width and tells its
// form: a number, a register name, else the name of a variable or constant.
Operand readOperand(Target target) {
  const LoadTarget& t = loadTargets[target];
  bool isNumber = t.word ? readWordParam() : readByteParam();
  CompileState& s = state();
  std::string text = s.numberText;
  if (isNumber) return {OperandKind::Number, t.word ? s.wordValue : uint16_t{s.byteValue}, text};
  if (isRegisterName(text)) return {OperandKind::Register, 0, text};
  return {OperandKind::Name, nameAddress(text), text};
}

// mov reg,[address]
void emitMemoryLoad(Target target, uint16_t address) {
  emitBytes(loadTargets[target].memoryLoad);
  emitWord(address);
}

// mov reg,value
void emitImmediateLoad(Target target, uint16_t value) {
  const LoadTarget& t = loadTargets[target];
  emit({t.immediateOpcode});
  if (t.word)
    emitWord(value);
  else
    emit({static_cast<uint8_t>(value)});
}

void emitRegisterLoad(Target target, const std::string& text) { emitRegisterMove(loadTargets[target].name, text); }

void emitLoad(Target target, const Operand& operand) {
  switch (operand.kind) {
    case OperandKind::Number: emitImmediateLoad(target, operand.value); break;
    case OperandKind::Register: emitRegisterLoad(target, operand.text); break;
    case OperandKind::Name: emitMemoryLoad(target, operand.value); break;
  }
}

void loadOperand(Target target) { emitLoad(target, readOperand(target)); }

// mov ax,0600h; [mov bh,attribute;] mov cx,0; mov dx,184Fh; int 10h (clear
// rows 0-24, columns 0-79); mov ah,2; mov bh,0; mov dx,0; int 10h (home)
void emitClearAndHome(std::optional<uint8_t> attribute) {
  emit({0xB8, 0x00, 0x06});
  if (attribute) emit({0xB7, *attribute});
  emit({0xB9, 0x00, 0x00, 0xBA, 0x4F, 0x18, 0xCD, 0x10, 0xB4, 0x02, 0xB7, 0x00, 0xBA, 0x00, 0x00, 0xCD, 0x10});
}

}  // namespace

// CZYSC [attribute]  ->  B8 00 06 B7 nn B9 00 00 BA 4F 18 CD 10 B4 02 B7 00
// BA 00 00 CD 10 (attribute 7 when absent). A register is moved into BH and a
// "&" name loaded with 8A 3E lo hi, both before the sequence without B7 nn;
// any other text counts as the number the byte reader made of it.
void compileCzysc() {
  if (atEndOfLine()) {
    emitClearAndHome(defaultAttribute);
    return;
  }
  bool isNumber = readByteParam();
  const std::string text = state().numberText;
  if (!isNumber && isRegisterName(text)) {
    emitRegisterLoad(targetBH, text);
    emitClearAndHome(std::nullopt);
  } else if (!isNumber && !text.empty() && text[0] == '&') {
    emitMemoryLoad(targetBH, nameAddress(text));
    emitClearAndHome(std::nullopt);
  } else {
    emitClearAndHome(state().byteValue);
  }
}

// POZYCJA column, row  ->  loads of DL and DH, then B4 02 B7 00 CD 10.
// Register and name operands load at once, in order; numbers follow as one
// BA column row, or B2 column, or B6 row.
void compilePozycja() {
  Operand column = readOperand(targetDL);
  if (column.kind != OperandKind::Number) emitLoad(targetDL, column);
  Operand row = readOperand(targetDH);
  if (row.kind != OperandKind::Number) emitLoad(targetDH, row);
  bool columnNumber = column.kind == OperandKind::Number, rowNumber = row.kind == OperandKind::Number;
  if (columnNumber && rowNumber)
    emitImmediateLoad(targetDX, static_cast<uint16_t>(row.value << 8 | column.value));
  else if (columnNumber)
    emitLoad(targetDL, column);
  else if (rowNumber)
    emitLoad(targetDH, row);
  emit({0xB4, 0x02, 0xB7, 0x00, 0xCD, 0x10});
}

// TRYB mode  ->  load of AL, then B4 00 CD 10
void compileTryb() {
  loadOperand(targetAL);
  emit({0xB4, 0x00, 0xCD, 0x10});
}

// PUNKT x, y, colour  ->  loads of CX, DX and AL, then B4 0C CD 10 (BH, the
// page, as the program left it)
void compilePunkt() {
  loadOperand(targetCX);
  loadOperand(targetDX);
  loadOperand(targetAL);
  emit({0xB4, 0x0C, 0xCD, 0x10});
}

// PISZZNAK character[, attribute[, count]]  ->  loads of AL, BL (B3 07 when
// absent) and CX (B9 01 00 when absent), then B4 09 CD 10
void compilePiszZnak() {
  loadOperand(targetAL);
  if (atEndOfLine())
    emitImmediateLoad(targetBL, defaultAttribute);
  else
    loadOperand(targetBL);
  if (atEndOfLine())
    emitImmediateLoad(targetCX, 1);
  else
    loadOperand(targetCX);
  emit({0xB4, 0x09, 0xCD, 0x10});
}

}  // namespace kc
