#include "tests/runner/cpu/instruction_forms.h"

#include <algorithm>
#include <vector>

namespace cputest {

namespace {

enum class Operands : uint8_t {
  none,
  modrm,
  modrmImm8,
  modrmImmV,
  imm8,
  immV,
  imm16,
  moffs,
  farPtr,
  enter,
  rel8,
  relV,
  group3b,
  group3v,
};

namespace trait {
constexpr uint8_t string = 1, control = 2, loadsFlags = 4;
}

struct Form {
  uint16_t first, last;
  Operands operands;
  uint8_t traits;
};

// What the processor offers, by opcode range. Left out: the prefixes, INT3
// and INT n and HLT (they stop a run), x87 and WAIT, the opcodes the 80386
// does not define, and the 0F forms of protected mode.
constexpr Form forms[] = {
    // clang-format off
    {0x00, 0x03, Operands::modrm, 0},         {0x04, 0x04, Operands::imm8, 0},
    {0x05, 0x05, Operands::immV, 0},          {0x06, 0x07, Operands::none, 0},
    {0x08, 0x0B, Operands::modrm, 0},         {0x0C, 0x0C, Operands::imm8, 0},
    {0x0D, 0x0D, Operands::immV, 0},          {0x0E, 0x0E, Operands::none, 0},
    {0x10, 0x13, Operands::modrm, 0},         {0x14, 0x14, Operands::imm8, 0},
    {0x15, 0x15, Operands::immV, 0},          {0x16, 0x17, Operands::none, 0},
    {0x18, 0x1B, Operands::modrm, 0},         {0x1C, 0x1C, Operands::imm8, 0},
    {0x1D, 0x1D, Operands::immV, 0},          {0x1E, 0x1F, Operands::none, 0},
    {0x20, 0x23, Operands::modrm, 0},         {0x24, 0x24, Operands::imm8, 0},
    {0x25, 0x25, Operands::immV, 0},          {0x27, 0x27, Operands::none, 0},
    {0x28, 0x2B, Operands::modrm, 0},         {0x2C, 0x2C, Operands::imm8, 0},
    {0x2D, 0x2D, Operands::immV, 0},          {0x2F, 0x2F, Operands::none, 0},
    {0x30, 0x33, Operands::modrm, 0},         {0x34, 0x34, Operands::imm8, 0},
    {0x35, 0x35, Operands::immV, 0},          {0x37, 0x37, Operands::none, 0},
    {0x38, 0x3B, Operands::modrm, 0},         {0x3C, 0x3C, Operands::imm8, 0},
    {0x3D, 0x3D, Operands::immV, 0},          {0x3F, 0x3F, Operands::none, 0},
    {0x40, 0x61, Operands::none, 0},          {0x62, 0x62, Operands::modrm, 0},
    {0x68, 0x68, Operands::immV, 0},          {0x69, 0x69, Operands::modrmImmV, 0},
    {0x6A, 0x6A, Operands::imm8, 0},          {0x6B, 0x6B, Operands::modrmImm8, 0},
    {0x6C, 0x6F, Operands::none, trait::string},
    {0x70, 0x7F, Operands::rel8, trait::control},
    {0x80, 0x80, Operands::modrmImm8, 0},     {0x81, 0x81, Operands::modrmImmV, 0},
    {0x82, 0x83, Operands::modrmImm8, 0},     {0x84, 0x8F, Operands::modrm, 0},
    {0x90, 0x99, Operands::none, 0},          {0x9A, 0x9A, Operands::farPtr, trait::control},
    {0x9C, 0x9C, Operands::none, 0},          {0x9D, 0x9D, Operands::none, trait::loadsFlags},
    {0x9E, 0x9F, Operands::none, 0},          {0xA0, 0xA3, Operands::moffs, 0},
    {0xA4, 0xA7, Operands::none, trait::string},
    {0xA8, 0xA8, Operands::imm8, 0},          {0xA9, 0xA9, Operands::immV, 0},
    {0xAA, 0xAF, Operands::none, trait::string},
    {0xB0, 0xB7, Operands::imm8, 0},          {0xB8, 0xBF, Operands::immV, 0},
    {0xC0, 0xC1, Operands::modrmImm8, 0},     {0xC2, 0xC2, Operands::imm16, trait::control},
    {0xC3, 0xC3, Operands::none, trait::control},
    {0xC4, 0xC5, Operands::modrm, 0},         {0xC6, 0xC6, Operands::modrmImm8, 0},
    {0xC7, 0xC7, Operands::modrmImmV, 0},     {0xC8, 0xC8, Operands::enter, 0},
    {0xC9, 0xC9, Operands::none, 0},          {0xCA, 0xCA, Operands::imm16, trait::control},
    {0xCB, 0xCB, Operands::none, trait::control},
    {0xCE, 0xCE, Operands::none, trait::control},
    {0xCF, 0xCF, Operands::none, trait::control | trait::loadsFlags},
    {0xD0, 0xD3, Operands::modrm, 0},         {0xD4, 0xD5, Operands::imm8, 0},
    {0xD7, 0xD7, Operands::none, 0},          {0xE0, 0xE3, Operands::rel8, trait::control},
    {0xE4, 0xE7, Operands::imm8, 0},          {0xE8, 0xE9, Operands::relV, trait::control},
    {0xEA, 0xEA, Operands::farPtr, trait::control},
    {0xEB, 0xEB, Operands::rel8, trait::control},
    {0xEC, 0xEF, Operands::none, 0},          {0xF5, 0xF5, Operands::none, 0},
    {0xF6, 0xF6, Operands::group3b, 0},       {0xF7, 0xF7, Operands::group3v, 0},
    {0xF8, 0xFD, Operands::none, 0},          {0xFE, 0xFF, Operands::modrm, 0},
    {0x0F80, 0x0F8F, Operands::relV, trait::control},
    {0x0F90, 0x0F9F, Operands::modrm, 0},     {0x0FA0, 0x0FA1, Operands::none, 0},
    {0x0FA3, 0x0FA3, Operands::modrm, 0},     {0x0FA4, 0x0FA4, Operands::modrmImm8, 0},
    {0x0FA5, 0x0FA5, Operands::modrm, 0},     {0x0FA8, 0x0FA9, Operands::none, 0},
    {0x0FAB, 0x0FAB, Operands::modrm, 0},     {0x0FAC, 0x0FAC, Operands::modrmImm8, 0},
    {0x0FAD, 0x0FAD, Operands::modrm, 0},     {0x0FAF, 0x0FAF, Operands::modrm, 0},
    {0x0FB2, 0x0FB7, Operands::modrm, 0},     {0x0FBA, 0x0FBA, Operands::modrmImm8, 0},
    {0x0FBB, 0x0FBF, Operands::modrm, 0},
    // clang-format on
};

// The reg fields an opcode defines, and those of them that take only a memory operand.
struct RegRule {
  uint16_t opcode;
  uint8_t allowed, memoryOnly;
};

constexpr RegRule regRules[] = {
    // clang-format off
    {0x62, 0xFF, 0xFF},    // bound
    {0x8C, 0x3F, 0x00},    // mov r/m,sreg: es..gs
    {0x8D, 0xFF, 0xFF},    // lea
    {0x8E, 0x3D, 0x00},    // mov sreg,r/m: not cs
    {0x8F, 0x01, 0x00},    // pop r/m
    {0xC4, 0xFF, 0xFF},    // les
    {0xC5, 0xFF, 0xFF},    // lds
    {0xC6, 0x01, 0x00},    // mov r/m8,imm8
    {0xC7, 0x01, 0x00},    // mov r/m,imm
    {0xF6, 0xFD, 0x00},    // test, not, neg, mul, imul, div, idiv; /1 is undocumented
    {0xF7, 0xFD, 0x00},
    {0xFE, 0x03, 0x00},    // inc, dec
    {0xFF, 0x7F, 0x28},    // inc dec call callf jmp jmpf push; the far ones from memory
    {0x0FB2, 0xFF, 0xFF},  // lss
    {0x0FB4, 0xFF, 0xFF},  // lfs
    {0x0FB5, 0xFF, 0xFF},  // lgs
    {0x0FBA, 0xF0, 0x00},  // bt bts btr btc with imm8
    // clang-format on
};

// FF's reg fields that jump or call, kept out of streams.
constexpr uint8_t groupFiveTransfers = 0x3C;

// PUSH ES, CS, SS, DS, FS, GS.
bool pushesSegment(uint16_t opcode) {
  return opcode == 0x06 || opcode == 0x0E || opcode == 0x16 || opcode == 0x1E || opcode == 0x0FA0 || opcode == 0x0FA8;
}

// The row of an offered opcode.
const Form& formOf(uint16_t opcode) {
  for (const Form& f : forms)
    if (opcode >= f.first && opcode <= f.last) return f;
  return forms[0];
}

// The opcode's rule for the reg field; every field, any operand, where it has none.
RegRule regRuleOf(uint16_t opcode) {
  for (const RegRule& r : regRules)
    if (r.opcode == opcode) return r;
  return {opcode, 0xFF, 0x00};
}

// Appends the low bytes of value, least significant first.
void put(Instruction& ins, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) ins.bytes[ins.length++] = static_cast<uint8_t>(value >> 8 * i);
}

// A 32-bit displacement or offset, mostly small so that 32-bit addresses stay inside the segment.
uint32_t wideValue(Random& random) {
  switch (draw(random, 4)) {
  case 0: return static_cast<uint32_t>(static_cast<int8_t>(random()));
  case 1: return static_cast<uint32_t>(static_cast<int16_t>(random()));
  case 2: return static_cast<uint16_t>(random());
  default: return static_cast<uint32_t>(random());
  }
}

// ModRM, SIB and displacement, the reg field within what the opcode defines.
void putModrm(Instruction& ins, Random& random, RegRule rule) {
  uint8_t modrm = static_cast<uint8_t>(random());
  int reg = (modrm >> 3) & 7;
  while (!(rule.allowed >> reg & 1)) reg = static_cast<int>(draw(random, 8));
  modrm = static_cast<uint8_t>((modrm & 0xC7) | reg << 3);
  if ((rule.memoryOnly >> reg & 1) && modrm >= 0xC0) modrm = static_cast<uint8_t>(modrm - 0x40 * (1 + draw(random, 3)));
  ins.modrm = modrm;
  ins.reg = static_cast<int8_t>(reg);
  put(ins, modrm, 1);
  int mod = modrm >> 6, rm = modrm & 7;
  if (mod == 3) return;
  if (!ins.address32) {
    if (mod == 1) put(ins, static_cast<uint32_t>(random()), 1);
    if (mod == 2 || (mod == 0 && rm == 6)) put(ins, static_cast<uint32_t>(random()), 2);
    return;
  }
  bool sibBase5 = false;
  if (rm == 4) {
    uint8_t sib = static_cast<uint8_t>(random());
    put(ins, sib, 1);
    sibBase5 = (sib & 7) == 5;
  }
  if (mod == 1) put(ins, static_cast<uint32_t>(random()), 1);
  if (mod == 2 || (mod == 0 && (rm == 5 || sibBase5))) put(ins, wideValue(random), 4);
}

// The immediates, offsets and displacements an operand kind takes after ModRM.
void putImmediates(Instruction& ins, Random& random, Operands operands) {
  const int v = ins.operand32 ? 4 : 2;
  const uint32_t any = static_cast<uint32_t>(random());
  switch (operands) {
  case Operands::modrmImm8:
  case Operands::imm8:
  case Operands::rel8: put(ins, any, 1); break;
  case Operands::modrmImmV:
  case Operands::immV: put(ins, any, v); break;
  case Operands::imm16: put(ins, any, 2); break;
  case Operands::moffs: put(ins, ins.address32 ? wideValue(random) : any, ins.address32 ? 4 : 2); break;
  case Operands::farPtr:  // a 32-bit offset past FFFFh would only fault
    put(ins, ins.operand32 ? any & 0xFFFF : any, v);
    put(ins, static_cast<uint32_t>(random()), 2);
    break;
  case Operands::enter:  // a small frame, mostly without nesting
    put(ins, draw(random, 64), 2);
    put(ins, draw(random, 4) ? 0 : any, 1);
    break;
  case Operands::relV: put(ins, ins.operand32 ? static_cast<uint32_t>(static_cast<int16_t>(any)) : any, v); break;
  case Operands::group3b:
    if (ins.reg == 0) put(ins, any, 1);
    break;
  case Operands::group3v:
    if (ins.reg == 0) put(ins, any, v);
    break;
  default: break;
  }
}

// The operands after the opcode.
void putOperands(Instruction& ins, Random& random, Operands operands) {
  const bool modrm = operands == Operands::modrm || operands == Operands::modrmImm8 ||
                     operands == Operands::modrmImmV || operands == Operands::group3b || operands == Operands::group3v;
  if (modrm) putModrm(ins, random, regRuleOf(ins.opcode));
  const uint8_t firstImmediate = ins.length;
  putImmediates(ins, random, operands);
  if (ins.length > firstImmediate) ins.immediate8 = ins.bytes[firstImmediate];
}

constexpr uint8_t segmentPrefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65};

// The prefixes, drawn first since 66h and 67h decide the sizes of what follows.
std::vector<uint8_t> drawPrefixes(Random& random, const Form& form) {
  std::vector<uint8_t> prefixes;
  if (draw(random, 10) < 3) prefixes.push_back(segmentPrefixes[draw(random, 6)]);
  if (draw(random, 10) < 3) prefixes.push_back(0x66);
  if (draw(random, 10) < 2) prefixes.push_back(0x67);
  if ((form.traits & trait::string) && draw(random, 2)) prefixes.push_back(draw(random, 2) ? 0xF3 : 0xF2);
  std::shuffle(prefixes.begin(), prefixes.end(), random);
  return prefixes;
}

// Whether a drawn instruction may stand: at most 15 bytes, no jump or call
// through FF in a stream, and no 32-bit push of a segment register, whose
// upper word the 80386 leaves undefined (unicorn stores the low word alone).
bool acceptable(const Instruction& ins, bool straightLine) {
  bool transfer = ins.opcode == 0xFF && (groupFiveTransfers >> ins.reg & 1);
  return ins.length <= 15 && !(straightLine && transfer) && !(ins.operand32 && pushesSegment(ins.opcode));
}

Instruction build(Random& random, uint16_t opcode, bool straightLine) {
  const Form& form = formOf(opcode);
  for (;;) {
    Instruction ins;
    for (uint8_t p : drawPrefixes(random, form)) {
      ins.operand32 |= p == 0x66;
      ins.address32 |= p == 0x67;
      ins.repeated |= p == 0xF2 || p == 0xF3;
      put(ins, p, 1);
    }
    ins.opcode = opcode;
    if (opcode > 0xFF) put(ins, 0x0F, 1);
    put(ins, opcode & 0xFF, 1);
    putOperands(ins, random, form.operands);
    if (acceptable(ins, straightLine)) return ins;
  }
}

std::vector<uint16_t> opcodesWhere(bool straightLine) {
  std::vector<uint16_t> opcodes;
  for (const Form& f : forms) {
    uint8_t excluded = straightLine ? trait::string | trait::control | trait::loadsFlags : 0;
    if (f.traits & excluded) continue;
    for (uint32_t op = f.first; op <= f.last; ++op) opcodes.push_back(static_cast<uint16_t>(op));
  }
  return opcodes;
}

}  // namespace

std::span<const uint16_t> offeredOpcodes() {
  static const std::vector<uint16_t> all = opcodesWhere(false);
  return all;
}

Instruction randomInstruction(Random& random, FormSet set) {
  static const std::vector<uint16_t> straight = opcodesWhere(true);
  std::span<const uint16_t> opcodes =
      set == FormSet::straightLine ? std::span<const uint16_t>(straight) : offeredOpcodes();
  return build(random, opcodes[draw(random, static_cast<uint32_t>(opcodes.size()))], set == FormSet::straightLine);
}

Instruction randomInstructionOf(Random& random, uint16_t opcode) { return build(random, opcode, false); }

}  // namespace cputest
