#include "tests/runner/cpu/undefined_results.h"

namespace cputest {

namespace {

constexpr uint32_t CF = 0x001, PF = 0x004, AF = 0x010, ZF = 0x040, SF = 0x080, OF = 0x800;

// When a row applies, by the instruction's count operand (shifts, rotates, double shifts).
enum class When : uint8_t { always, countNonzero, countAbove1, countAtLeastWidth };

struct UndefinedFlags {
  uint16_t first, last;  // opcodes
  uint8_t regs;          // ModRM reg fields the row covers (FFh: all)
  When when;
  uint32_t flags;
};

constexpr uint8_t shifts = 0xF0, anyReg = 0xFF;

constexpr UndefinedFlags undefinedFlagRows[] = {
    // clang-format off
    {0x08,   0x0D,   anyReg, When::always,            AF},                      // or
    {0x20,   0x25,   anyReg, When::always,            AF},                      // and
    {0x30,   0x35,   anyReg, When::always,            AF},                      // xor
    {0x84,   0x85,   anyReg, When::always,            AF},                      // test
    {0xA8,   0xA9,   anyReg, When::always,            AF},                      // test acc
    {0x80,   0x83,   0x52,   When::always,            AF},                      // or and xor imm
    {0xF6,   0xF7,   0x03,   When::always,            AF},                      // test imm
    {0xF6,   0xF7,   0x30,   When::always,            SF | ZF | AF | PF},       // mul imul
    {0xF6,   0xF7,   0xC0,   When::always,            CF | OF | SF | ZF | AF | PF},  // div idiv
    {0x69,   0x69,   anyReg, When::always,            SF | ZF | AF | PF},       // imul imm
    {0x6B,   0x6B,   anyReg, When::always,            SF | ZF | AF | PF},       // imul imm8
    {0x0FAF, 0x0FAF, anyReg, When::always,            SF | ZF | AF | PF},       // imul r,r/m
    {0x27,   0x27,   anyReg, When::always,            OF},                      // daa
    {0x2F,   0x2F,   anyReg, When::always,            OF},                      // das
    {0x37,   0x37,   anyReg, When::always,            OF | SF | ZF | PF},       // aaa
    {0x3F,   0x3F,   anyReg, When::always,            OF | SF | ZF | PF},       // aas
    {0xD4,   0xD5,   anyReg, When::always,            OF | AF | CF},            // aam aad
    {0xC0,   0xC1,   shifts, When::countNonzero,      AF},                      // shifts
    {0xD0,   0xD3,   shifts, When::countNonzero,      AF},
    {0xC0,   0xC1,   anyReg, When::countAbove1,       OF},                      // shifts, rotates
    {0xD0,   0xD3,   anyReg, When::countAbove1,       OF},
    {0xC0,   0xC1,   shifts, When::countAtLeastWidth, CF},
    {0xD0,   0xD3,   shifts, When::countAtLeastWidth, CF},
    {0x0FA4, 0x0FA5, anyReg, When::countNonzero,      AF},                      // shld
    {0x0FAC, 0x0FAD, anyReg, When::countNonzero,      AF},                      // shrd
    {0x0FA4, 0x0FA5, anyReg, When::countAbove1,       OF},
    {0x0FAC, 0x0FAD, anyReg, When::countAbove1,       OF},
    {0x0FA3, 0x0FA3, anyReg, When::always,            OF | SF | ZF | AF | PF},  // bt
    {0x0FAB, 0x0FAB, anyReg, When::always,            OF | SF | ZF | AF | PF},  // bts
    {0x0FB3, 0x0FB3, anyReg, When::always,            OF | SF | ZF | AF | PF},  // btr
    {0x0FBB, 0x0FBB, anyReg, When::always,            OF | SF | ZF | AF | PF},  // btc
    {0x0FBA, 0x0FBA, shifts, When::always,            OF | SF | ZF | AF | PF},  // bt* imm8
    {0x0FBC, 0x0FBD, anyReg, When::always,            CF | OF | SF | AF | PF},  // bsf bsr
    // clang-format on
};

// The shift count the instruction uses, after the 80386's masking to five bits.
unsigned countOf(const Instruction& ins, const Registers& before) {
  switch (ins.opcode) {
  case 0xD0:
  case 0xD1: return 1;
  case 0xD2:
  case 0xD3:
  case 0x0FA5:
  case 0x0FAD: return before.gpr[1] & 31;
  default: return ins.immediate8 & 31u;
  }
}

unsigned widthOf(const Instruction& ins) {
  if (ins.opcode == 0xC0 || ins.opcode == 0xD0 || ins.opcode == 0xD2) return 8;
  return ins.operand32 ? 32 : 16;
}

bool applies(When when, const Instruction& ins, const Registers& before) {
  switch (when) {
  case When::always: return true;
  case When::countNonzero: return countOf(ins, before) != 0;
  case When::countAbove1: return countOf(ins, before) > 1;
  case When::countAtLeastWidth: return countOf(ins, before) >= widthOf(ins);
  }
  return false;
}

}  // namespace

uint32_t undefinedFlags(const Instruction& ins, const Registers& before) {
  uint32_t flags = 0;
  for (const UndefinedFlags& row : undefinedFlagRows) {
    if (ins.opcode < row.first || ins.opcode > row.last) continue;
    if (ins.reg >= 0 && !(row.regs >> ins.reg & 1)) continue;
    if (applies(row.when, ins, before)) flags |= row.flags;
  }
  return flags;
}

// BSF and BSR of zero leave the destination undefined; MOV r32,sreg the
// upper half of the register.
std::array<uint32_t, 8> undefinedRegisterBits(const Instruction& ins, const Registers& after) {
  std::array<uint32_t, 8> bits{};
  const uint32_t width = ins.operand32 ? 0xFFFFFFFF : 0xFFFF;
  if ((ins.opcode == 0x0FBC || ins.opcode == 0x0FBD) && (after.flags & ZF)) bits[ins.reg] = width;
  if (ins.opcode == 0x8C && ins.modrm >= 0xC0 && ins.operand32) bits[ins.modrm & 7] = 0xFFFF0000;
  return bits;
}

}  // namespace cputest
