// Direct machine access: software interrupts, ports, the BIOS wait and the
// random numbers taken from the BIOS timer tick count.
#include "compiler/compile_state.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"

namespace kc {

namespace {

// The interrupts through which a program may end: 20h, DOS 21h (function
// 4Ch among others) and 27h, which ends but stays resident.
constexpr bool mayEndProgram(uint8_t number) { return number == 0x20 || number == 0x21 || number == 0x27; }

}  // namespace

// PRZERWANIE n  ->  CD nn, or CC for int 3 (the one-byte breakpoint)
void compilePrzerwanie() {
  if (!readByteParam()) raiseError(errNotByte);
  uint8_t number = state().byteValue;
  if (number == 3)
    emit({0xCC});
  else
    emit({0xCD, number});
  if (mayEndProgram(number)) state().statementFlow = StatementFlow::stops;
}

// DOPORTU  ->  EE (out dx,al)
void compileDoPortu() { emit({0xEE}); }

// ZPORTU  ->  EC (in al,dx)
void compileZPortu() { emit({0xEC}); }

// CZEKAJ count  ->  B4 86 B9 lo hi CD 15 (BIOS wait of CX:DX microseconds;
// a text that is no number waits 0 units)
void compileCzekaj() {
  readWordParam();
  emit({0xB4, 0x86, 0xB9});
  emitWord(state().wordValue);
  emit({0xCD, 0x15});
}

// LOSOWA8  ->  1E 33 C0 8E D8 A0 6C 04 34 AA 1F: AL = low byte of the tick
// count at 0:046Ch XOR AAh, AH = 0, DS kept
void compileLosowa8() { emit({0x1E, 0x33, 0xC0, 0x8E, 0xD8, 0xA0, 0x6C, 0x04, 0x34, 0xAA, 0x1F}); }

// LOSOWA16  ->  1E 33 C0 8E D8 A1 6C 04 35 AA AA 1F: AX = low word of the
// tick count XOR AAAAh
void compileLosowa16() { emit({0x1E, 0x33, 0xC0, 0x8E, 0xD8, 0xA1, 0x6C, 0x04, 0x35, 0xAA, 0xAA, 0x1F}); }

}  // namespace kc
