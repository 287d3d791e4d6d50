// Every instruction the processor knows, one row each: its opcode, the
// ModR/M reg value that selects it within a group, its mnemonic, its
// operand forms, what runs it and the flags it writes. The decoder and
// the disassembler both read this table.
#pragma once
#include <array>
#include <cstdint>
#include <iterator>

namespace runner::cpu {

// Operand forms: E a register or memory from ModR/M, G the ModR/M reg
// register, S a segment register, I an immediate (s: a byte sign-extended),
// J a relative target, O a direct offset, Z a register in the opcode's low
// bits, M memory only (p a far pointer, a a bound pair); b byte, w word,
// v word or doubleword as the operand size says.
enum class F : uint8_t {
  // Also ends the operand list: the disassembler stops at the first none, so a row fills a, then
  // b, then c without gaps.
  none,
  Eb,
  // A word whatever the operand size, as in the MOVZX and MOVSX rows that widen a word; hence it
  // is missing from sizedByOperand.
  Ew,
  Ev,
  Gb,
  Gv,
  // Names one of the six segment registers. It has no width of its own in sizedByOperand, but the
  // disassembler still counts it as a form that the operand size matters to.
  Sw,
  M,
  // An offset followed by a selector in memory: four bytes with 16-bit operands, six with 32-bit
  // ones. The disassembler prints no size keyword for it, nor for M and Ma.
  Mp,
  Ma,
  Ib,
  Iw,
  Iv,
  // One byte in the code that stands for a whole operand: FF means 0xFFFF with 16-bit operands and
  // 0xFFFFFFFF with 32-bit ones. The disassembler prints it as byte -0x1.
  Ibs,
  // Counted from the end of the instruction: EB FE at 0x100 is two bytes long, so it goes to 0x102
  // - 2 = 0x100, itself.
  Jb,
  Jv,
  // A far address held in the instruction itself. Once decoded, imm is the offset and imm2 the
  // segment, which the disassembler prints as imm2:imm.
  Ap,
  // The address follows the opcode directly, with no ModR/M byte, so hasModrm must not list Ob or
  // Ov.
  Ob,
  Ov,
  AL,
  // A shift count. Its width says nothing about the operand being shifted, so the disassembler
  // does not let it stand in for a size keyword on memory.
  CL,
  // The port number of IN and OUT. It is always 16 bits wide, whatever the data operand is.
  DX,
  eAX,
  // The count implied by opcodes D0 and D1. It takes no byte of the instruction, though it is
  // printed as an operand.
  one,
  // The register number is opcode & 7, so one row serves a run of opcodes; a new row with Zb or Zv
  // also needs its entry in spanOf.
  Zb,
  Zv,
  // The segment registers named by the opcode itself, for PUSH and POP. CS has a PUSH row but no
  // POP row, since byte 0F introduces the two-byte opcodes.
  ES,
  CS,
  SS,
  DS,
  FS,
  GS,
};

// The forms whose width is the operand size (16 bits, or 32 under 66h).
constexpr bool sizedByOperand(F f) {
  switch (f) {
  case F::Ev:
  case F::Gv:
  case F::eAX:
  case F::Zv:
  case F::Iv:
  // Stored as a byte, but extended to the operand size before use, so 66h changes the value it
  // stands for.
  case F::Ibs:
  // The data moved has the operand size; the width of the offset in the code follows the address
  // size instead.
  case F::Ov:
  case F::Jv: return true;
  // Jb lands here as its displacement is a byte under either size. Ap, Mp and Ma do change layout
  // with the operand size, but have no single width to report, so the disassembler tests for them
  // separately.
  default: return false;
  }
}

// What runs an instruction; sub in the row tells the variants apart.
enum class X : uint8_t {
  // Stands for x87 and protected-mode instructions. They keep a row so that their length can still
  // be found; endsBlock treats them as the end of a block.
  unsupported,
  // sub 0-7 is the operation as the opcode encodes it, in bits 3-5 below 40h and in the ModR/M reg
  // for 80-83: 2B >> 3 = 5, SUB, the same as 80 /5. TEST takes 8, outside that encoding.
  alu,
  // sub 0 is INC, 1 is DEC. Kept apart from alu because both leave the carry flag as it was, which
  // is why their rows say notC.
  incdec,
  push,
  pop,
  pusha,
  popa,
  bound,
  // The three multiply kinds differ in where the product goes: imul3 and imul2 write a register of
  // the operand size, while imul1 leaves a double-width product in AX, DX:AX or EDX:EAX.
  imul3,
  imul2,
  // String rows list no operand forms, so sub carries the width: 1 for bytes, 0 for the operand
  // size. The same holds for outs, movs, cmps, stos, lods and scas.
  ins,
  outs,
  // sub is the condition, the low nibble of the opcode, as condition() takes it. For 7C it is 12:
  // 12 >> 1 = 6 tests SF != OF, and bit 0 is clear, so JL; 7D has bit 0 set and inverts the test
  // to JNL. setcc uses the same numbers.
  jcc,
  xchg,
  mov,
  lea,
  // Also runs WAIT (9B), whose row differs in name alone.
  nop,
  cbw,
  cwd,
  callFar,
  pushf,
  popf,
  sahf,
  lahf,
  movs,
  cmps,
  stos,
  lods,
  scas,
  // sub is the ModR/M reg value, except that /6 (SAL) is given 4 and so runs as SHL.
  shift,
  // Covers the return with and without a byte count to drop from the stack; form a, Iw or none,
  // tells them apart. retf works the same way.
  ret,
  retf,
  // sub is the segment register to load, numbered ES 0, CS 1, SS 2, DS 3, FS 4, GS 5; LSS
  // therefore has 2 and LGS 5.
  loadFar,
  enter,
  leave,
  int3,
  intn,
  // Interrupts only when the overflow flag is set, but still ends a block, since where it goes is
  // known only at run time.
  into,
  iret,
  // All the decimal adjustments: sub 0 AAM, 1 AAD, 2 DAA, 3 DAS, 4 AAA, 5 AAS. The first two carry
  // a base as an immediate, which the disassembler leaves out when it is 10.
  aam,
  xlat,
  // sub 0 is LOOPNE, 1 LOOPE and 2 plain LOOP, following the low bits of opcodes E0-E2.
  loop,
  // The address size, not the operand size, picks CX or ECX here, and with it the half of the name
  // that is printed.
  jcxz,
  in,
  out,
  call,
  jmp,
  jmpFar,
  hlt,
  cmc,
  // Unlike neg just below, it writes no flags. The bare word not is a C++ operator and cannot be
  // an enumerator.
  notOp,
  neg,
  mul,
  imul1,
  // Lists every arithmetic flag as written, although division leaves them undefined rather than
  // giving them a meaning.
  div,
  idiv,
  // sub 0 CLC, 1 STC, 2 CLI, 3 STI, 4 CLD, 5 STD: odd values set the flag, even ones clear it.
  flagOp,
  callInd,
  callFarInd,
  jmpInd,
  jmpFarInd,
  setcc,
  // sub 0 tests, 1 sets, 2 resets and 3 complements the bit. In the 0F BA group this is the ModR/M
  // reg less 4.
  bt,
  shld,
  shrd,
  // sub is the width of the source in bytes, 1 or 2. The disassembler also reads it to decide
  // whether a memory source needs a size keyword.
  movzx,
  movsx,
  bsf,
  bsr,
};

// Flags an instruction writes (defined or left undefined).
namespace writes {
// Bits as they lie in EFLAGS: carry 1, parity 4, adjust 10h, zero 40h, sign 80h, overflow 800h,
// which add up to 8D5h. The name none here is distinct from F::none, so rows must write w::none
// for flags.
constexpr uint16_t none = 0, c = 0x001, all = 0x8D5, notC = 0x8D4, co = 0x801, szpc = 0x0C5;
// Bits 8-10: trap, interrupt and direction. The mask is coarse: CLI carries all three though it
// changes just one.
constexpr uint16_t control = 0x0700;  // POPF, IRET, SAHF and the flag instructions: see the row
}  // namespace writes

// Rows are filled by position, so the order of these fields is part of the table's format. Rows of
// one opcode must stand next to each other, because findRow walks them as a run.
struct Row {
  uint16_t code;     // 00-FF, or 100-1FF for 0F xx
  // Rows that share an opcode each carry a different value from 0 to 7; a value with no row makes
  // that encoding undefined.
  int8_t group;      // ModR/M reg that selects the row, or -1
  const char* name;  // "a|b": a for 16-bit operands, b for 32-bit
  // In Intel order, destination first; the index of a form is also the index of its kind and size
  // in Decoded.
  F a, b, c;
  X exec;
  // Has meaning only together with exec: 1 is OR for alu, DEC for incdec and a byte width for
  // movs.
  uint8_t sub;
  // What may change, not what surely does: a shift by a count of zero leaves the flags alone, yet
  // its row lists them.
  uint16_t flags;
};

namespace table_detail {
using enum F;
using enum X;
namespace w = writes;
// clang-format off
inline constexpr Row rows[] = {
  {0x00, -1, "add", Eb, Gb, none, alu, 0, w::all},   {0x01, -1, "add", Ev, Gv, none, alu, 0, w::all},
  {0x02, -1, "add", Gb, Eb, none, alu, 0, w::all},   {0x03, -1, "add", Gv, Ev, none, alu, 0, w::all},
  {0x04, -1, "add", AL, Ib, none, alu, 0, w::all},   {0x05, -1, "add", eAX, Iv, none, alu, 0, w::all},
  {0x06, -1, "push", ES, none, none, push, 0, w::none}, {0x07, -1, "pop", ES, none, none, pop, 0, w::none},
  {0x08, -1, "or", Eb, Gb, none, alu, 1, w::all},    {0x09, -1, "or", Ev, Gv, none, alu, 1, w::all},
  {0x0A, -1, "or", Gb, Eb, none, alu, 1, w::all},    {0x0B, -1, "or", Gv, Ev, none, alu, 1, w::all},
  {0x0C, -1, "or", AL, Ib, none, alu, 1, w::all},    {0x0D, -1, "or", eAX, Iv, none, alu, 1, w::all},
  {0x0E, -1, "push", CS, none, none, push, 0, w::none},
  {0x10, -1, "adc", Eb, Gb, none, alu, 2, w::all},   {0x11, -1, "adc", Ev, Gv, none, alu, 2, w::all},
  {0x12, -1, "adc", Gb, Eb, none, alu, 2, w::all},   {0x13, -1, "adc", Gv, Ev, none, alu, 2, w::all},
  {0x14, -1, "adc", AL, Ib, none, alu, 2, w::all},   {0x15, -1, "adc", eAX, Iv, none, alu, 2, w::all},
  {0x16, -1, "push", SS, none, none, push, 0, w::none}, {0x17, -1, "pop", SS, none, none, pop, 0, w::none},
  {0x18, -1, "sbb", Eb, Gb, none, alu, 3, w::all},   {0x19, -1, "sbb", Ev, Gv, none, alu, 3, w::all},
  {0x1A, -1, "sbb", Gb, Eb, none, alu, 3, w::all},   {0x1B, -1, "sbb", Gv, Ev, none, alu, 3, w::all},
  {0x1C, -1, "sbb", AL, Ib, none, alu, 3, w::all},   {0x1D, -1, "sbb", eAX, Iv, none, alu, 3, w::all},
  {0x1E, -1, "push", DS, none, none, push, 0, w::none}, {0x1F, -1, "pop", DS, none, none, pop, 0, w::none},
  {0x20, -1, "and", Eb, Gb, none, alu, 4, w::all},   {0x21, -1, "and", Ev, Gv, none, alu, 4, w::all},
  {0x22, -1, "and", Gb, Eb, none, alu, 4, w::all},   {0x23, -1, "and", Gv, Ev, none, alu, 4, w::all},
  {0x24, -1, "and", AL, Ib, none, alu, 4, w::all},   {0x25, -1, "and", eAX, Iv, none, alu, 4, w::all},
  {0x27, -1, "daa", none, none, none, aam, 2, w::all},
  {0x28, -1, "sub", Eb, Gb, none, alu, 5, w::all},   {0x29, -1, "sub", Ev, Gv, none, alu, 5, w::all},
  {0x2A, -1, "sub", Gb, Eb, none, alu, 5, w::all},   {0x2B, -1, "sub", Gv, Ev, none, alu, 5, w::all},
  {0x2C, -1, "sub", AL, Ib, none, alu, 5, w::all},   {0x2D, -1, "sub", eAX, Iv, none, alu, 5, w::all},
  {0x2F, -1, "das", none, none, none, aam, 3, w::all},
  {0x30, -1, "xor", Eb, Gb, none, alu, 6, w::all},   {0x31, -1, "xor", Ev, Gv, none, alu, 6, w::all},
  {0x32, -1, "xor", Gb, Eb, none, alu, 6, w::all},   {0x33, -1, "xor", Gv, Ev, none, alu, 6, w::all},
  {0x34, -1, "xor", AL, Ib, none, alu, 6, w::all},   {0x35, -1, "xor", eAX, Iv, none, alu, 6, w::all},
  {0x37, -1, "aaa", none, none, none, aam, 4, w::all},
  {0x38, -1, "cmp", Eb, Gb, none, alu, 7, w::all},   {0x39, -1, "cmp", Ev, Gv, none, alu, 7, w::all},
  {0x3A, -1, "cmp", Gb, Eb, none, alu, 7, w::all},   {0x3B, -1, "cmp", Gv, Ev, none, alu, 7, w::all},
  {0x3C, -1, "cmp", AL, Ib, none, alu, 7, w::all},   {0x3D, -1, "cmp", eAX, Iv, none, alu, 7, w::all},
  {0x3F, -1, "aas", none, none, none, aam, 5, w::all},
  {0x40, -1, "inc", Zv, none, none, incdec, 0, w::notC}, {0x48, -1, "dec", Zv, none, none, incdec, 1, w::notC},
  {0x50, -1, "push", Zv, none, none, push, 0, w::none},  {0x58, -1, "pop", Zv, none, none, pop, 0, w::none},
  {0x60, -1, "pusha|pushad", none, none, none, pusha, 0, w::none},
  {0x61, -1, "popa|popad", none, none, none, popa, 0, w::none},
  {0x62, -1, "bound", Gv, Ma, none, bound, 0, w::none},
    {0x68, -1, "push", Iv, none, none, push, 0, w::none},
  {0x69, -1, "imul", Gv, Ev, Iv, imul3, 0, w::all},
  {0x6A, -1, "push", Ibs, none, none, push, 0, w::none},
  {0x6B, -1, "imul", Gv, Ev, Ibs, imul3, 0, w::all},
  {0x6C, -1, "insb", none, none, none, ins, 1, w::none},  {0x6D, -1, "insw|insd", none, none, none, ins, 0, w::none},
  {0x6E, -1, "outsb", none, none, none, outs, 1, w::none}, {0x6F, -1, "outsw|outsd", none, none, none, outs, 0, w::none},
  {0x70, -1, "jo", Jb, none, none, jcc, 0, w::none},   {0x71, -1, "jno", Jb, none, none, jcc, 1, w::none},
  {0x72, -1, "jc", Jb, none, none, jcc, 2, w::none},   {0x73, -1, "jnc", Jb, none, none, jcc, 3, w::none},
  {0x74, -1, "jz", Jb, none, none, jcc, 4, w::none},   {0x75, -1, "jnz", Jb, none, none, jcc, 5, w::none},
  {0x76, -1, "jna", Jb, none, none, jcc, 6, w::none},  {0x77, -1, "ja", Jb, none, none, jcc, 7, w::none},
  {0x78, -1, "js", Jb, none, none, jcc, 8, w::none},   {0x79, -1, "jns", Jb, none, none, jcc, 9, w::none},
  {0x7A, -1, "jpe", Jb, none, none, jcc, 10, w::none}, {0x7B, -1, "jpo", Jb, none, none, jcc, 11, w::none},
  {0x7C, -1, "jl", Jb, none, none, jcc, 12, w::none},  {0x7D, -1, "jnl", Jb, none, none, jcc, 13, w::none},
  {0x7E, -1, "jng", Jb, none, none, jcc, 14, w::none}, {0x7F, -1, "jg", Jb, none, none, jcc, 15, w::none},
  {0x80, 0, "add", Eb, Ib, none, alu, 0, w::all}, {0x80, 1, "or", Eb, Ib, none, alu, 1, w::all},
  {0x80, 2, "adc", Eb, Ib, none, alu, 2, w::all}, {0x80, 3, "sbb", Eb, Ib, none, alu, 3, w::all},
  {0x80, 4, "and", Eb, Ib, none, alu, 4, w::all}, {0x80, 5, "sub", Eb, Ib, none, alu, 5, w::all},
  {0x80, 6, "xor", Eb, Ib, none, alu, 6, w::all}, {0x80, 7, "cmp", Eb, Ib, none, alu, 7, w::all},
  {0x81, 0, "add", Ev, Iv, none, alu, 0, w::all}, {0x81, 1, "or", Ev, Iv, none, alu, 1, w::all},
  {0x81, 2, "adc", Ev, Iv, none, alu, 2, w::all}, {0x81, 3, "sbb", Ev, Iv, none, alu, 3, w::all},
  {0x81, 4, "and", Ev, Iv, none, alu, 4, w::all}, {0x81, 5, "sub", Ev, Iv, none, alu, 5, w::all},
  {0x81, 6, "xor", Ev, Iv, none, alu, 6, w::all}, {0x81, 7, "cmp", Ev, Iv, none, alu, 7, w::all},
  {0x82, 0, "add", Eb, Ib, none, alu, 0, w::all}, {0x82, 1, "or", Eb, Ib, none, alu, 1, w::all},
  {0x82, 2, "adc", Eb, Ib, none, alu, 2, w::all}, {0x82, 3, "sbb", Eb, Ib, none, alu, 3, w::all},
  {0x82, 4, "and", Eb, Ib, none, alu, 4, w::all}, {0x82, 5, "sub", Eb, Ib, none, alu, 5, w::all},
  {0x82, 6, "xor", Eb, Ib, none, alu, 6, w::all}, {0x82, 7, "cmp", Eb, Ib, none, alu, 7, w::all},
  {0x83, 0, "add", Ev, Ibs, none, alu, 0, w::all}, {0x83, 1, "or", Ev, Ibs, none, alu, 1, w::all},
  {0x83, 2, "adc", Ev, Ibs, none, alu, 2, w::all}, {0x83, 3, "sbb", Ev, Ibs, none, alu, 3, w::all},
  {0x83, 4, "and", Ev, Ibs, none, alu, 4, w::all}, {0x83, 5, "sub", Ev, Ibs, none, alu, 5, w::all},
  {0x83, 6, "xor", Ev, Ibs, none, alu, 6, w::all}, {0x83, 7, "cmp", Ev, Ibs, none, alu, 7, w::all},
  {0x84, -1, "test", Eb, Gb, none, alu, 8, w::all},  {0x85, -1, "test", Ev, Gv, none, alu, 8, w::all},
  {0x86, -1, "xchg", Gb, Eb, none, xchg, 0, w::none}, {0x87, -1, "xchg", Gv, Ev, none, xchg, 0, w::none},
  {0x88, -1, "mov", Eb, Gb, none, mov, 0, w::none},  {0x89, -1, "mov", Ev, Gv, none, mov, 0, w::none},
  {0x8A, -1, "mov", Gb, Eb, none, mov, 0, w::none},  {0x8B, -1, "mov", Gv, Ev, none, mov, 0, w::none},
  {0x8C, -1, "mov", Ev, Sw, none, mov, 0, w::none},  {0x8D, -1, "lea", Gv, M, none, lea, 0, w::none},
  {0x8E, -1, "mov", Sw, Ev, none, mov, 0, w::none},  {0x8F, 0, "pop", Ev, none, none, pop, 0, w::none},
  {0x90, -1, "nop", none, none, none, nop, 0, w::none},
  {0x91, -1, "xchg", eAX, Zv, none, xchg, 0, w::none},
  {0x98, -1, "cbw|cwde", none, none, none, cbw, 0, w::none},
  {0x99, -1, "cwd|cdq", none, none, none, cwd, 0, w::none},
  {0x9A, -1, "call", Ap, none, none, callFar, 0, w::none},
  {0x9B, -1, "wait", none, none, none, nop, 0, w::none},
  {0x9C, -1, "pushf|pushfd", none, none, none, pushf, 0, w::none},
  {0x9D, -1, "popf|popfd", none, none, none, popf, 0, w::all | w::control},
  {0x9E, -1, "sahf", none, none, none, sahf, 0, w::szpc | 0x10},
  {0x9F, -1, "lahf", none, none, none, lahf, 0, w::none},
  {0xA0, -1, "mov", AL, Ob, none, mov, 0, w::none},  {0xA1, -1, "mov", eAX, Ov, none, mov, 0, w::none},
  {0xA2, -1, "mov", Ob, AL, none, mov, 0, w::none},  {0xA3, -1, "mov", Ov, eAX, none, mov, 0, w::none},
  {0xA4, -1, "movsb", none, none, none, movs, 1, w::none},
  {0xA5, -1, "movsw|movsd", none, none, none, movs, 0, w::none},
  {0xA6, -1, "cmpsb", none, none, none, cmps, 1, w::all},
  {0xA7, -1, "cmpsw|cmpsd", none, none, none, cmps, 0, w::all},
  {0xA8, -1, "test", AL, Ib, none, alu, 8, w::all},  {0xA9, -1, "test", eAX, Iv, none, alu, 8, w::all},
  {0xAA, -1, "stosb", none, none, none, stos, 1, w::none},
  {0xAB, -1, "stosw|stosd", none, none, none, stos, 0, w::none},
  {0xAC, -1, "lodsb", none, none, none, lods, 1, w::none},
  {0xAD, -1, "lodsw|lodsd", none, none, none, lods, 0, w::none},
  {0xAE, -1, "scasb", none, none, none, scas, 1, w::all},
  {0xAF, -1, "scasw|scasd", none, none, none, scas, 0, w::all},
  {0xB0, -1, "mov", Zb, Ib, none, mov, 0, w::none},  {0xB8, -1, "mov", Zv, Iv, none, mov, 0, w::none},
  {0xC0, 0, "rol", Eb, Ib, none, shift, 0, w::co}, {0xC0, 1, "ror", Eb, Ib, none, shift, 1, w::co},
  {0xC0, 2, "rcl", Eb, Ib, none, shift, 2, w::co}, {0xC0, 3, "rcr", Eb, Ib, none, shift, 3, w::co},
  {0xC0, 4, "shl", Eb, Ib, none, shift, 4, w::all}, {0xC0, 5, "shr", Eb, Ib, none, shift, 5, w::all},
  {0xC0, 6, "sal", Eb, Ib, none, shift, 4, w::all}, {0xC0, 7, "sar", Eb, Ib, none, shift, 7, w::all},
  {0xC1, 0, "rol", Ev, Ib, none, shift, 0, w::co}, {0xC1, 1, "ror", Ev, Ib, none, shift, 1, w::co},
  {0xC1, 2, "rcl", Ev, Ib, none, shift, 2, w::co}, {0xC1, 3, "rcr", Ev, Ib, none, shift, 3, w::co},
  {0xC1, 4, "shl", Ev, Ib, none, shift, 4, w::all}, {0xC1, 5, "shr", Ev, Ib, none, shift, 5, w::all},
  {0xC1, 6, "sal", Ev, Ib, none, shift, 4, w::all}, {0xC1, 7, "sar", Ev, Ib, none, shift, 7, w::all},
  {0xC2, -1, "ret", Iw, none, none, ret, 0, w::none}, {0xC3, -1, "ret", none, none, none, ret, 0, w::none},
  {0xC4, -1, "les", Gv, Mp, none, loadFar, 0, w::none}, {0xC5, -1, "lds", Gv, Mp, none, loadFar, 3, w::none},
  {0xC6, 0, "mov", Eb, Ib, none, mov, 0, w::none},   {0xC7, 0, "mov", Ev, Iv, none, mov, 0, w::none},
  {0xC8, -1, "enter", Iw, Ib, none, enter, 0, w::none},
  {0xC9, -1, "leave", none, none, none, leave, 0, w::none},
  {0xCA, -1, "retf|retfd", Iw, none, none, retf, 0, w::none}, {0xCB, -1, "retf|retfd", none, none, none, retf, 0, w::none},
  {0xCC, -1, "int3", none, none, none, int3, 0, w::none},
  {0xCD, -1, "int", Ib, none, none, intn, 0, w::none},
  {0xCE, -1, "into", none, none, none, into, 0, w::none},
  {0xCF, -1, "iret|iretd", none, none, none, iret, 0, w::all | w::control},
  {0xD0, 0, "rol", Eb, one, none, shift, 0, w::co}, {0xD0, 1, "ror", Eb, one, none, shift, 1, w::co},
  {0xD0, 2, "rcl", Eb, one, none, shift, 2, w::co}, {0xD0, 3, "rcr", Eb, one, none, shift, 3, w::co},
  {0xD0, 4, "shl", Eb, one, none, shift, 4, w::all}, {0xD0, 5, "shr", Eb, one, none, shift, 5, w::all},
  {0xD0, 6, "sal", Eb, one, none, shift, 4, w::all}, {0xD0, 7, "sar", Eb, one, none, shift, 7, w::all},
  {0xD1, 0, "rol", Ev, one, none, shift, 0, w::co}, {0xD1, 1, "ror", Ev, one, none, shift, 1, w::co},
  {0xD1, 2, "rcl", Ev, one, none, shift, 2, w::co}, {0xD1, 3, "rcr", Ev, one, none, shift, 3, w::co},
  {0xD1, 4, "shl", Ev, one, none, shift, 4, w::all}, {0xD1, 5, "shr", Ev, one, none, shift, 5, w::all},
  {0xD1, 6, "sal", Ev, one, none, shift, 4, w::all}, {0xD1, 7, "sar", Ev, one, none, shift, 7, w::all},
  {0xD2, 0, "rol", Eb, CL, none, shift, 0, w::co}, {0xD2, 1, "ror", Eb, CL, none, shift, 1, w::co},
  {0xD2, 2, "rcl", Eb, CL, none, shift, 2, w::co}, {0xD2, 3, "rcr", Eb, CL, none, shift, 3, w::co},
  {0xD2, 4, "shl", Eb, CL, none, shift, 4, w::all}, {0xD2, 5, "shr", Eb, CL, none, shift, 5, w::all},
  {0xD2, 6, "sal", Eb, CL, none, shift, 4, w::all}, {0xD2, 7, "sar", Eb, CL, none, shift, 7, w::all},
  {0xD3, 0, "rol", Ev, CL, none, shift, 0, w::co}, {0xD3, 1, "ror", Ev, CL, none, shift, 1, w::co},
  {0xD3, 2, "rcl", Ev, CL, none, shift, 2, w::co}, {0xD3, 3, "rcr", Ev, CL, none, shift, 3, w::co},
  {0xD3, 4, "shl", Ev, CL, none, shift, 4, w::all}, {0xD3, 5, "shr", Ev, CL, none, shift, 5, w::all},
  {0xD3, 6, "sal", Ev, CL, none, shift, 4, w::all}, {0xD3, 7, "sar", Ev, CL, none, shift, 7, w::all},
  {0xD4, -1, "aam", Ib, none, none, aam, 0, w::all}, {0xD5, -1, "aad", Ib, none, none, aam, 1, w::all},
  {0xD7, -1, "xlatb", none, none, none, xlat, 0, w::none},
  {0xD8, -1, "(x87)", none, none, none, unsupported, 0, w::none},
  {0xE0, -1, "loopne", Jb, none, none, loop, 0, w::none}, {0xE1, -1, "loope", Jb, none, none, loop, 1, w::none},
  {0xE2, -1, "loop", Jb, none, none, loop, 2, w::none},   {0xE3, -1, "jcxz|jecxz", Jb, none, none, jcxz, 0, w::none},
  {0xE4, -1, "in", AL, Ib, none, in, 0, w::none},  {0xE5, -1, "in", eAX, Ib, none, in, 0, w::none},
  {0xE6, -1, "out", Ib, AL, none, out, 0, w::none}, {0xE7, -1, "out", Ib, eAX, none, out, 0, w::none},
  {0xE8, -1, "call", Jv, none, none, call, 0, w::none}, {0xE9, -1, "jmp", Jv, none, none, jmp, 0, w::none},
  {0xEA, -1, "jmp", Ap, none, none, jmpFar, 0, w::none}, {0xEB, -1, "jmp short", Jb, none, none, jmp, 0, w::none},
  {0xEC, -1, "in", AL, DX, none, in, 0, w::none},  {0xED, -1, "in", eAX, DX, none, in, 0, w::none},
  {0xEE, -1, "out", DX, AL, none, out, 0, w::none}, {0xEF, -1, "out", DX, eAX, none, out, 0, w::none},
  {0xF4, -1, "hlt", none, none, none, hlt, 0, w::none},
  {0xF5, -1, "cmc", none, none, none, cmc, 0, w::c},
  {0xF6, 0, "test", Eb, Ib, none, alu, 8, w::all},
  {0xF6, 2, "not", Eb, none, none, notOp, 0, w::none}, {0xF6, 3, "neg", Eb, none, none, neg, 0, w::all},
  {0xF6, 4, "mul", Eb, none, none, mul, 0, w::all},    {0xF6, 5, "imul", Eb, none, none, imul1, 0, w::all},
  {0xF6, 6, "div", Eb, none, none, div, 0, w::all},    {0xF6, 7, "idiv", Eb, none, none, idiv, 0, w::all},
  {0xF7, 0, "test", Ev, Iv, none, alu, 8, w::all},
  {0xF7, 2, "not", Ev, none, none, notOp, 0, w::none}, {0xF7, 3, "neg", Ev, none, none, neg, 0, w::all},
  {0xF7, 4, "mul", Ev, none, none, mul, 0, w::all},    {0xF7, 5, "imul", Ev, none, none, imul1, 0, w::all},
  {0xF7, 6, "div", Ev, none, none, div, 0, w::all},    {0xF7, 7, "idiv", Ev, none, none, idiv, 0, w::all},
  {0xF8, -1, "clc", none, none, none, flagOp, 0, w::c},  {0xF9, -1, "stc", none, none, none, flagOp, 1, w::c},
  {0xFA, -1, "cli", none, none, none, flagOp, 2, w::control}, {0xFB, -1, "sti", none, none, none, flagOp, 3, w::control},
  {0xFC, -1, "cld", none, none, none, flagOp, 4, w::control}, {0xFD, -1, "std", none, none, none, flagOp, 5, w::control},
  {0xFE, 0, "inc", Eb, none, none, incdec, 0, w::notC}, {0xFE, 1, "dec", Eb, none, none, incdec, 1, w::notC},
  {0xFF, 0, "inc", Ev, none, none, incdec, 0, w::notC}, {0xFF, 1, "dec", Ev, none, none, incdec, 1, w::notC},
  {0xFF, 2, "call", Ev, none, none, callInd, 0, w::none}, {0xFF, 3, "call far", Mp, none, none, callFarInd, 0, w::none},
  {0xFF, 4, "jmp", Ev, none, none, jmpInd, 0, w::none},  {0xFF, 5, "jmp far", Mp, none, none, jmpFarInd, 0, w::none},
  {0xFF, 6, "push", Ev, none, none, push, 0, w::none},
  {0x100, -1, "(protected mode)", Ew, none, none, unsupported, 0, w::none},
  {0x180, -1, "jo near", Jv, none, none, jcc, 0, w::none},   {0x181, -1, "jno near", Jv, none, none, jcc, 1, w::none},
  {0x182, -1, "jc near", Jv, none, none, jcc, 2, w::none},   {0x183, -1, "jnc near", Jv, none, none, jcc, 3, w::none},
  {0x184, -1, "jz near", Jv, none, none, jcc, 4, w::none},   {0x185, -1, "jnz near", Jv, none, none, jcc, 5, w::none},
  {0x186, -1, "jna near", Jv, none, none, jcc, 6, w::none},  {0x187, -1, "ja near", Jv, none, none, jcc, 7, w::none},
  {0x188, -1, "js near", Jv, none, none, jcc, 8, w::none},   {0x189, -1, "jns near", Jv, none, none, jcc, 9, w::none},
  {0x18A, -1, "jpe near", Jv, none, none, jcc, 10, w::none}, {0x18B, -1, "jpo near", Jv, none, none, jcc, 11, w::none},
  {0x18C, -1, "jl near", Jv, none, none, jcc, 12, w::none},  {0x18D, -1, "jnl near", Jv, none, none, jcc, 13, w::none},
  {0x18E, -1, "jng near", Jv, none, none, jcc, 14, w::none}, {0x18F, -1, "jg near", Jv, none, none, jcc, 15, w::none},
  {0x190, -1, "seto", Eb, none, none, setcc, 0, w::none},   {0x191, -1, "setno", Eb, none, none, setcc, 1, w::none},
  {0x192, -1, "setc", Eb, none, none, setcc, 2, w::none},   {0x193, -1, "setnc", Eb, none, none, setcc, 3, w::none},
  {0x194, -1, "setz", Eb, none, none, setcc, 4, w::none},   {0x195, -1, "setnz", Eb, none, none, setcc, 5, w::none},
  {0x196, -1, "setna", Eb, none, none, setcc, 6, w::none},  {0x197, -1, "seta", Eb, none, none, setcc, 7, w::none},
  {0x198, -1, "sets", Eb, none, none, setcc, 8, w::none},   {0x199, -1, "setns", Eb, none, none, setcc, 9, w::none},
  {0x19A, -1, "setpe", Eb, none, none, setcc, 10, w::none}, {0x19B, -1, "setpo", Eb, none, none, setcc, 11, w::none},
  {0x19C, -1, "setl", Eb, none, none, setcc, 12, w::none},  {0x19D, -1, "setnl", Eb, none, none, setcc, 13, w::none},
  {0x19E, -1, "setng", Eb, none, none, setcc, 14, w::none}, {0x19F, -1, "setg", Eb, none, none, setcc, 15, w::none},
  {0x1A0, -1, "push", FS, none, none, push, 0, w::none}, {0x1A1, -1, "pop", FS, none, none, pop, 0, w::none},
  {0x1A3, -1, "bt", Ev, Gv, none, bt, 0, w::all},
  {0x1A4, -1, "shld", Ev, Gv, Ib, shld, 0, w::all}, {0x1A5, -1, "shld", Ev, Gv, CL, shld, 0, w::all},
  {0x1A8, -1, "push", GS, none, none, push, 0, w::none}, {0x1A9, -1, "pop", GS, none, none, pop, 0, w::none},
  {0x1AB, -1, "bts", Ev, Gv, none, bt, 1, w::all},
  {0x1AC, -1, "shrd", Ev, Gv, Ib, shrd, 0, w::all}, {0x1AD, -1, "shrd", Ev, Gv, CL, shrd, 0, w::all},
  {0x1AF, -1, "imul", Gv, Ev, none, imul2, 0, w::all},
  {0x1B2, -1, "lss", Gv, Mp, none, loadFar, 2, w::none},
  {0x1B3, -1, "btr", Ev, Gv, none, bt, 2, w::all},
  {0x1B4, -1, "lfs", Gv, Mp, none, loadFar, 4, w::none}, {0x1B5, -1, "lgs", Gv, Mp, none, loadFar, 5, w::none},
  {0x1B6, -1, "movzx", Gv, Eb, none, movzx, 1, w::none}, {0x1B7, -1, "movzx", Gv, Ew, none, movzx, 2, w::none},
  {0x1BA, 4, "bt", Ev, Ib, none, bt, 0, w::all},  {0x1BA, 5, "bts", Ev, Ib, none, bt, 1, w::all},
  {0x1BA, 6, "btr", Ev, Ib, none, bt, 2, w::all}, {0x1BA, 7, "btc", Ev, Ib, none, bt, 3, w::all},
  {0x1BB, -1, "btc", Ev, Gv, none, bt, 3, w::all},
  {0x1BC, -1, "bsf", Gv, Ev, none, bsf, 0, w::all}, {0x1BD, -1, "bsr", Gv, Ev, none, bsr, 0, w::all},
  {0x1BE, -1, "movsx", Gv, Eb, none, movsx, 1, w::none}, {0x1BF, -1, "movsx", Gv, Ew, none, movsx, 2, w::none},
};
// clang-format on
}  // namespace table_detail

using table_detail::rows;

// Rows whose opcode ends in a register number stand for all eight, and
// D8-DF for the whole x87 escape; 0F 00, 0F 01, 0F 06 and 0F 20-0F 23 for
// the protected-mode instructions that the processor does not offer.
// (LAR and LSL are undefined in real mode.)
constexpr uint16_t spanOf(const Row& r) {
  switch (r.code) {
  case 0x40:
  case 0x48:
  case 0x50:
  case 0x58:
  case 0xB0:
  case 0xB8:
  case 0xD8: return 8;
  // 90 has its own row as NOP, so the run of XCHG covers 91-97, for registers 1 to 7.
  case 0x91: return 7;
  default: return 1;
  }
}

// For each of the 512 opcodes: the first of its rows, or -1.
struct OpcodeIndex {
  // The first 256 entries are the one-byte opcodes, the rest those after 0F. The index is signed
  // because 0 is a real row, the first ADD, and cannot mean undefined.
  std::array<int16_t, 512> first{};
  constexpr OpcodeIndex() {
    first.fill(-1);
    // Runs backwards so that the earliest row of an opcode is written last and wins. For 80 that
    // is the /0 row, from which findRow can reach /1 to /7 by going forward.
    for (int i = static_cast<int>(std::size(rows)) - 1; i >= 0; --i)
      for (uint16_t k = 0; k < spanOf(rows[i]); ++k) first[rows[i].code + k] = static_cast<int16_t>(i);
    // Must follow the loop, which sets first[0x100]. These opcodes share a row whose code is not
    // their own; that works because its group is -1 and findRow returns it without comparing
    // codes.
    for (uint16_t code : {0x101, 0x106, 0x120, 0x121, 0x122, 0x123}) first[code] = first[0x100];
  }
};
// Built at compile time, so a row whose opcode run went past the 512 entries would fail to compile
// rather than write out of bounds.
inline constexpr OpcodeIndex opcodeIndex;

// The row for an opcode and ModR/M reg value, or null for an undefined one.
constexpr const Row* findRow(uint16_t code, unsigned reg) {
  // code must be below 512, with 0F xx already turned into 100h + xx; the array access does not
  // check it.
  int i = opcodeIndex.first[code];
  if (i < 0) return nullptr;
  // Returns before the comparison of codes below, which would miss shared rows: opcode 43 finds
  // the row whose code is 40. reg is ignored here.
  if (rows[i].group < 0) return &rows[i];
  // Walks the run of rows with this opcode. The bound is tested first, as the last group could end
  // the table.
  for (; i < static_cast<int>(std::size(rows)) && rows[i].code == code; ++i)
    if (rows[i].group == static_cast<int>(reg)) return &rows[i];
  // The opcode is a group but has no row for this reg: FF /7 or F6 /1, for example.
  return nullptr;
}

// Whether the opcode's rows read a ModR/M byte.
constexpr bool hasModrm(const Row& r) {
  // One form that needs the byte is enough. The answer is the same for each row of a group, so it
  // can be had from the first row, before the reg value inside the byte is known.
  for (F f : {r.a, r.b, r.c}) switch (f) {
    case F::Eb:
    case F::Ew:
    case F::Ev:
    case F::Gb:
    case F::Gv:
    case F::Sw:
    case F::M:
    case F::Mp:
    case F::Ma: return true;
    // Leaves the switch, not the loop, so the next form is still looked at: MOV AL,Ob goes through
    // all three and finds none.
    default: break;
    }
  // The x87 row lists no forms, yet its opcodes carry a ModR/M byte that counts towards the
  // length. Comparing with D8 covers D8-DF, as all eight share that row.
  return r.group >= 0 || r.code == 0xD8;
}

}  // namespace runner::cpu
