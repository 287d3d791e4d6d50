// The BIOS video services (INT 10h): clear the screen, place the cursor, set
// the video mode, plot a pixel, write a character with an attribute. Each
// operand is loaded into the register the BIOS takes it in.
#include <optional>
#include <string>

#include "common/numbers.h"
#include "compiler/codegen/registers.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"

namespace kc {

namespace {

// The registers the BIOS takes its operands in; each operand is read with
// the reader of its register's width.
constexpr const Register& AL = registerNamed("AL");
constexpr const Register& BL = registerNamed("BL");
constexpr const Register& BH = registerNamed("BH");
constexpr const Register& DL = registerNamed("DL");
constexpr const Register& DH = registerNamed("DH");
constexpr const Register& CX = registerNamed("CX");
constexpr const Register& DX = registerNamed("DX");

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
Operand readOperandFor(const Register& target) {
  const bool word = target.bits == 16;
  bool isNumber = word ? readWordParam() : readByteParam();
  CompileState& s = state();
  std::string text = s.numberText;
  if (isNumber) return {OperandKind::Number, word ? s.wordValue : uint16_t{s.byteValue}, text};
  if (takenAsRegister(text)) return {OperandKind::Register, 0, text};
  return {OperandKind::Name, nameAddress(text), text};
}

// mov reg,[address]
void emitMemoryLoad(const Register& target, uint16_t address) {
  emit(target.loadMemory);
  emitWord(address);
}

// mov reg,value
void emitImmediateLoad(const Register& target, uint16_t value) {
  emit(target.loadImmediate);
  emitImmediate(target, value);
}

void emitRegisterLoad(const Register& target, const std::string& text) { emitRegisterMove(target.name, text); }

// The load of a register ("load of AL" below), by the operand's form:
//   number    B0+r ib | B8+r iw          (mov reg,value)
//   register  8A/8B modrm, or nothing    (the register move)
//   name      A0/A1 lo hi | 8A/8B 06+8r lo hi   (mov reg,[address])
void emitLoad(const Register& target, const Operand& operand) {
  switch (operand.kind) {
  case OperandKind::Number: emitImmediateLoad(target, operand.value); break;
  case OperandKind::Register: emitRegisterLoad(target, operand.text); break;
  case OperandKind::Name: emitMemoryLoad(target, operand.value); break;
  }
}

void loadOperand(const Register& target) { emitLoad(target, readOperandFor(target)); }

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
  if (!isNumber && takenAsRegister(text)) {
    emitRegisterLoad(BH, text);
    emitClearAndHome(std::nullopt);
  } else if (!isNumber && !text.empty() && text[0] == '&') {
    emitMemoryLoad(BH, nameAddress(text));
    emitClearAndHome(std::nullopt);
  } else {
    emitClearAndHome(state().byteValue);
  }
}

// POZYCJA column, row  ->  loads of DL and DH, then B4 02 B7 00 CD 10.
// Register and name operands load at once, in order; numbers follow as one
// BA column row, or B2 column, or B6 row.
void compilePozycja() {
  Operand column = readOperandFor(DL);
  if (column.kind != OperandKind::Number) emitLoad(DL, column);
  Operand row = readOperandFor(DH);
  if (row.kind != OperandKind::Number) emitLoad(DH, row);
  bool columnNumber = column.kind == OperandKind::Number, rowNumber = row.kind == OperandKind::Number;
  if (columnNumber && rowNumber)
    emitImmediateLoad(DX, static_cast<uint16_t>(row.value << 8 | column.value));
  else if (columnNumber)
    emitLoad(DL, column);
  else if (rowNumber)
    emitLoad(DH, row);
  emit({0xB4, 0x02, 0xB7, 0x00, 0xCD, 0x10});
}

// TRYB mode  ->  load of AL, then B4 00 CD 10
void compileTryb() {
  loadOperand(AL);
  emit({0xB4, 0x00, 0xCD, 0x10});
}

// PUNKT x, y, colour  ->  loads of CX, DX and AL, then B4 0C CD 10 (BH, the
// page, as the program left it)
void compilePunkt() {
  loadOperand(CX);
  loadOperand(DX);
  loadOperand(AL);
  emit({0xB4, 0x0C, 0xCD, 0x10});
}

// PISZZNAK character[, attribute[, count]]  ->  loads of AL, BL (B3 07 when
// absent) and CX (B9 01 00 when absent), then B4 09 CD 10
void compilePiszZnak() {
  loadOperand(AL);
  if (atEndOfLine())
    emitImmediateLoad(BL, defaultAttribute);
  else
    loadOperand(BL);
  if (atEndOfLine())
    emitImmediateLoad(CX, 1);
  else
    loadOperand(CX);
  emit({0xB4, 0x09, 0xCD, 0x10});
}

}  // namespace kc
