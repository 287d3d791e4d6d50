// DOS file and directory services (INT 21h). Names are literals, placed in
// the data area with a 00 after them, or variables and constants that hold a
// name; every sequence first sets DS = CS, where the names lie.
#include <string>

#include "common/mazowia.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/services/dos_call.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

constexpr uint8_t defaultAccessMode = 2;  // read and write

// A DOS name ends in one 00.
std::string asDosName(const std::string& text) { return cutLiteral(text, std::string(1, '\0')); }

// The address DOS gets for a name: the variable or constant that upperName
// names, else literal placed here with its 00.
uint16_t placeName(const std::string& upperName, const std::string& literal) {
  uint16_t address = lookupDataAddress(upperName);
  return address != 0 ? address : placeData(asDosName(literal));
}

// USUNPLIK, ZMIENKATALOG, TWORZKATALOG, USUNKATALOG name
//   ->  8C C8 8E D8 BA lo hi B4 xx CD 21; the name is the whole rest of the
//       line, a literal keeping its case.
void compileNameStatement(DosFunction function) {
  std::string text = readRestOfLine();
  callDosOnData(function, placeName(common::polishUpCase(text), text));
}

// The handle n of "#n"; error 4 without the "#", error 3 when n is no number.
uint16_t readHandle() {
  readParam(ParamMode::Raw);
  const std::string operand = state().paramText;
  if (operand.empty() || operand[0] != '#') raiseError(errBadParameter);
  return requireWordNumber(operand.substr(1));
}

// A further number operand when the line goes on, else fallback; error 3
// when it is no number.
uint16_t readOptionalNumber(uint16_t fallback) {
  if (atEndOfLine()) return fallback;
  readParam(ParamMode::Number);
  return state().wordValue;
}

// The address of a name operand read in upper case.
uint16_t readNameOperand() {
  readParam(ParamMode::UpperCase);
  const std::string name = state().paramText;
  return placeName(name, name);
}

// After the open: make handle n refer to the file DOS opened as AX.
//   72 17        jc done          the open failed: carry, AX = DOS error
//   8B D8        mov bx,ax        the handle DOS gave
//   B9 lo hi     mov cx,n
//   3B D9        cmp bx,cx
//   74 0A        je same          DOS gave n itself
//   B4 46 CD 21  force n to refer to BX's file (n closed first if open)
//   72 08        jc done          46h failed: carry, AX = DOS error, nothing closed
//   B4 3E CD 21  close the handle DOS gave
//   B8 lo hi     same: mov ax,n
//   F8           clc
//                done:
// So carry clear and AX = n when the file is handle n, carry set and AX =
// the DOS error otherwise. BX and CX are changed.
void emitHandleStep(uint16_t handle) {
  emit({0x72, 0x17, 0x8B, 0xD8, 0xB9});
  emitWord(handle);
  emit({0x3B, 0xD9, 0x74, 0x0A});
  callDos(dosForceDuplicate);
  emit({0x72, 0x08});
  callDos(dosCloseFile);
  emit({0xB8});
  emitWord(handle);
  emit({0xF8});
}

}  // namespace

// TWORZKATALOG name  ->  8C C8 8E D8 BA lo hi B4 39 CD 21
void compileTworzKatalog() { compileNameStatement(dosMakeDirectory); }

// USUNKATALOG name  ->  8C C8 8E D8 BA lo hi B4 3A CD 21
void compileUsunKatalog() { compileNameStatement(dosRemoveDirectory); }

// ZMIENKATALOG name  ->  8C C8 8E D8 BA lo hi B4 3B CD 21
void compileZmienKatalog() { compileNameStatement(dosChangeDirectory); }

// USUNPLIK name  ->  8C C8 8E D8 BA lo hi B4 41 CD 21
void compileUsunPlik() { compileNameStatement(dosDeleteFile); }

// ZMIENNAZWE old, new  ->  8C C8 8E D8 8E C0 BA lo hi BF lo hi B4 56 CD 21;
// both names are literals, upper-cased; error 5 when one is missing.
void compileZmienNazwe() {
  if (atEndOfLine()) raiseError(errMissingParameter);
  readParam(ParamMode::UpperCase);
  const std::string oldName = state().paramText;
  if (atEndOfLine()) raiseError(errMissingParameter);
  readParam(ParamMode::UpperCase);
  const std::string newName = state().paramText;
  emit({0x8C, 0xC8, 0x8E, 0xD8, 0x8E, 0xC0, 0xBA});
  emitWord(placeData(asDosName(oldName)));
  emit({0xBF});
  emitWord(placeData(asDosName(newName)));
  callDos(dosRenameFile);
}

// TWORZPLIK name[, attributes]  ->  B9 lo hi 8C C8 8E D8 BA lo hi B4 3C CD 21
void compileTworzPlik() {
  uint16_t address = readNameOperand();
  uint16_t attributes = readOptionalNumber(0);
  emit({0xB9});
  emitWord(attributes);
  emitDataSegment();
  emit({0xBA});
  emitWord(address);
  callDos(dosCreateFile);
}

// OTWORZ #n, name[, mode]  ->  8C C8 8E D8 BA lo hi B0 mode B4 3D CD 21, then
// the handle step (25 bytes) that makes the file handle n.
void compileOtworz() {
  uint16_t handle = readHandle();
  uint16_t address = readNameOperand();
  uint8_t mode = static_cast<uint8_t>(readOptionalNumber(defaultAccessMode));
  emitDataSegment();
  emit({0xBA});
  emitWord(address);
  emit({0xB0, mode});
  callDos(dosOpenFile);
  emitHandleStep(handle);
}

// ZAMKNIJ #n  ->  BB lo hi B4 3E CD 21
void compileZamknij() {
  uint16_t handle = readHandle();
  emit({0xBB});
  emitWord(handle);
  callDos(dosCloseFile);
}

}  // namespace kc
