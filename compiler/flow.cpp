// Control flow: KONIEC, PROCEDURA's jump, calls and the seven jumps.
// Displacements count from the end of the jump or call, modulo 65536; both
// passes write the same number of bytes whatever is found.
#include "compiler/code_sink.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

constexpr uint8_t nearJump = 0xE9, nearCall = 0xE8, nearReturn = 0xC3, twoByteOpcode = 0x0F;

// The conditional near jumps (80386): 0F 8x ll hh.
enum Condition : uint8_t {
  jumpIfBelow = 0x82,
  jumpIfAboveOrEqual = 0x83,
  jumpIfEqual = 0x84,
  jumpIfNotEqual = 0x85,
  jumpIfBelowOrEqual = 0x86,
  jumpIfAbove = 0x87,
};

// Sizing pass: the two bytes after the first `at` of the statement's code
// are the fixup's (named by currentWord), for the emitting pass's replay.
void noteFixup(StatementReplay::Fixup::Use use, SymbolKind kind, size_t at, uint16_t base) {
  CompileState& s = state();
  s.replay.noteFixup(use, kind, s.currentWord, s.output->bytesWritten() + at, base);
}

// SKOK :label  ->  E9 ll hh; the conditional forms  ->  0F cc ll hh.
// The label is the rest of the line; error 6 in the emitting pass.
void compileJumpTo(std::initializer_list<uint8_t> opcode) {
  CompileState& s = state();
  const uint16_t end = static_cast<uint16_t>(s.codeCounter + opcode.size() + 2);
  s.currentWord = readRestOfLineUpperCase();
  uint16_t displacement = 0;
  if (s.emitting()) {
    const SymbolEntry* label = findSymbol(SymbolKind::Label, s.currentWord);
    if (!label) raiseError(errNoLabel);
    displacement = static_cast<uint16_t>(label->address - end);
  } else {
    noteFixup(StatementReplay::Fixup::Use::address, SymbolKind::Label, opcode.size(), end);
  }
  emit(opcode);
  emitWord(displacement);
}

}  // namespace

// PROCEDURA name  ->  E9 ll hh, jumping to just past the procedure's last return
void declareProcedure() {
  CompileState& s = state();
  s.currentWord = readRestOfLineUpperCase();
  if (s.sizing()) {
    addSymbol(SymbolKind::Procedure, s.codeCounter);
    noteFixup(StatementReplay::Fixup::Use::length, SymbolKind::Procedure, 1, procedureJumpSize);
    enterProcedure(s.procedureTable.size() - 1);
  }
  const SymbolEntry* procedure = findSymbol(SymbolKind::Procedure, s.currentWord);
  uint16_t length = s.emitting() && procedure ? procedure->length : 0;
  emit({nearJump});
  emitWord(static_cast<uint16_t>(length - procedureJumpSize));
}

// KONIEC  ->  B4 4C CD 21 (end the program, exit code AL)
// KONIEC name  ->  C3, and the procedure's length ends here; error 13 when
// no procedure has that name
void compileKoniec() {
  CompileState& s = state();
  if (atEndOfLine()) {
    emit({0xB4, 0x4C, 0xCD, 0x21});
    s.statementFlow = StatementFlow::stops;
    return;
  }
  s.currentWord = readRestOfLineUpperCase();
  emit({nearReturn});
  SymbolEntry* procedure = findSymbol(SymbolKind::Procedure, s.currentWord);
  if (!procedure) raiseError(errNoProcedure);
  procedure->length = static_cast<uint16_t>(s.codeCounter - procedure->address);
  leaveProcedure(static_cast<size_t>(procedure - s.procedureTable.data()));
}

// NAME()  ->  E8 ll hh into the body, past the procedure's own jump; error 13
// in the emitting pass when there is no such procedure
void callProcedure() {
  CompileState& s = state();
  s.currentWord += readRestOfLineUpperCase();
  if (s.currentWord.size() > longestText) s.currentWord.resize(longestText);
  const SymbolEntry* procedure = findSymbol(SymbolKind::Procedure, s.currentWord);
  if (!procedure && s.emitting()) raiseError(errNoProcedure);
  uint16_t displacement = procedure ? static_cast<uint16_t>(procedure->address - s.codeCounter) : 0;
  if (s.sizing()) noteFixup(StatementReplay::Fixup::Use::address, SymbolKind::Procedure, 1, s.codeCounter);
  emit({nearCall});
  emitWord(displacement);
}

void compileSkok() {
  compileJumpTo({nearJump});
  state().statementFlow = StatementFlow::stops;
}
void compileSkokEqual() { compileJumpTo({twoByteOpcode, jumpIfEqual}); }
void compileSkokNotEqual() { compileJumpTo({twoByteOpcode, jumpIfNotEqual}); }
void compileSkokBelow() { compileJumpTo({twoByteOpcode, jumpIfBelow}); }
void compileSkokAbove() { compileJumpTo({twoByteOpcode, jumpIfAbove}); }
void compileSkokBelowOrEqual() { compileJumpTo({twoByteOpcode, jumpIfBelowOrEqual}); }
void compileSkokAboveOrEqual() { compileJumpTo({twoByteOpcode, jumpIfAboveOrEqual}); }

}  // namespace kc
