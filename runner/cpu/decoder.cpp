/*
 * Turns raw instruction bytes into a Decoded record and then picks the handler that will run it.
 * decode takes prefixes, opcode, ModR/M, displacement and immediates in the order they lie in
 * memory, all through one Reader whose position becomes the instruction's length. The Reader's ok
 * flag never recovers once bytes run out, so a step may read on and leave the test to a later one.
 * bindHandler works from the finished record: it settles the faulting cases first and then hands
 * the rest to the binder of the instruction's group.
 */
#include "runner/cpu/decoder.h"

namespace runner::cpu {

namespace {

// Reads little-endian fields and notices when the bytes run out.
struct Reader {
  const uint8_t* bytes;
  size_t available;
  size_t at = 0;
  bool ok = true;

  uint32_t take(unsigned count) {
    uint32_t v = 0;
    for (unsigned i = 0; i < count; ++i) {
      // Fifteen bytes is the processor's limit for one instruction, kept even if more are
      // available. A failed read returns the part gathered so far, which counts for nothing once
      // ok is false.
      if (at >= available || at >= 15) {
        ok = false;
        return v;
      }
      // The first byte is the lowest: 34h 12h gives 1234h.
      v |= uint32_t{bytes[at++]} << (8 * i);
    }
    return v;
  }
};

// Register 8 always reads as 0, so a missing base or index adds nothing and effectiveOffset needs
// no branch for it.
constexpr uint8_t noReg = 8;

// FEh as one byte becomes FFFFFFFEh; a 4-byte value is returned unchanged.
uint32_t signExtend(uint32_t v, unsigned bytes) {
  if (bytes == 1) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
  if (bytes == 2) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
  return v;
}

// The prefixes before the opcode; returns the first byte after them.
uint8_t readPrefixes(Reader& in, Decoded& d) {
  for (;;) {
    uint8_t b = static_cast<uint8_t>(in.take(1));
    // The 0 is only a filler: decode tests ok before it looks the opcode up.
    if (!in.ok) return 0;
    // Prefixes may come in any order and repeat; of two segment or two repeat prefixes the later
    // one wins, so F2h F3h leaves rep at 3.
    switch (b) {
    case 0x26: d.segOverride = 0; break;
    case 0x2E: d.segOverride = 1; break;
    case 0x36: d.segOverride = 2; break;
    case 0x3E: d.segOverride = 3; break;
    case 0x64: d.segOverride = 4; break;
    case 0x65: d.segOverride = 5; break;
    case 0x66: d.opsize = 4; break;
    case 0x67: d.addr32 = true; break;
    case 0xF0: d.lock = true; break;
    case 0xF2: d.op.rep = 2; break;
    case 0xF3: d.op.rep = 3; break;
    default: return b;
    }
  }
}

// 16-bit addressing: the eight base and index pairs of ModR/M.
void address16(Reader& in, Decoded& d) {
  static constexpr uint8_t bases[8] = {3, 3, 5, 5, 6, 7, 5, 3};
  static constexpr uint8_t indexes[8] = {6, 7, 6, 7, noReg, noReg, noReg, noReg};
  Op& op = d.op;
  op.base = d.rmField == 4 ? 6 : d.rmField == 5 ? 7 : bases[d.rmField];
  op.idx = indexes[d.rmField];
  // The forms built on BP address the stack segment by default.
  bool stack = d.rmField == 2 || d.rmField == 3 || d.rmField == 6;
  // This encoding would be plain [BP], but means a bare 16-bit offset instead, so it has no base
  // and falls back to DS.
  if (d.mod == 0 && d.rmField == 6) {
    op.base = noReg;
    stack = false;
    op.disp = in.take(2);
  } else if (d.mod == 1) {
    // A negative displacement is kept as 16 bits and the sum wraps later through amask: BX = 0010h
    // with FEh gives 0010h + FFFEh = 1000Eh, cut to 000Eh.
    op.disp = signExtend(in.take(1), 1) & 0xFFFF;
  } else if (d.mod == 2) {
    op.disp = in.take(2);
  }
  op.seg = stack ? segSs : segDs;
}

// 32-bit addressing, with SIB.
void address32(Reader& in, Decoded& d) {
  Op& op = d.op;
  uint8_t base = d.rmField;
  op.idx = noReg;
  // Number 4 stands for a SIB byte here, not for ESP. It must be read before the displacement,
  // which follows it.
  if (base == 4) {
    uint8_t sib = static_cast<uint8_t>(in.take(1));
    base = sib & 7;
    uint8_t index = (sib >> 3) & 7;
    // Index 4 means no index, so ESP can never be scaled. The scale is a shift count of 0 to 3.
    if (index != 4) {
      op.idx = index;
      op.scale = sib >> 6;
    }
  }
  // The base alone decides the default segment, and the SIB's base counts as well; an index of EBP
  // does not select SS.
  bool stack = base == regSp || base == regBp;
  // No base but a 32-bit displacement, both without a SIB byte and with one whose base is 5.
  if (d.mod == 0 && base == 5) {
    base = noReg;
    stack = false;
    op.disp = in.take(4);
  } else if (d.mod == 1) {
    op.disp = signExtend(in.take(1), 1);
  } else if (d.mod == 2) {
    op.disp = in.take(4);
  }
  op.base = base;
  op.seg = stack ? segSs : segDs;
}

void readModrm(Reader& in, Decoded& d, uint8_t modrm) {
  d.modrm = true;
  d.mod = modrm >> 6;
  d.regField = (modrm >> 3) & 7;
  d.rmField = modrm & 7;
  // Mode 3 names a register, so no addressing bytes follow.
  if (d.mod == 3) return;
  if (d.addr32)
    address32(in, d);
  else
    address16(in, d);
}

unsigned sizeOf(F f, unsigned opsize) {
  if (sizedByOperand(f)) return opsize;
  switch (f) {
  case F::Eb:
  case F::Gb:
  case F::AL:
  case F::CL:
  case F::Zb:
  case F::Ib:
  case F::Ob: return 1;
  case F::Ew:
  case F::Iw:
  case F::DX:
  case F::Sw:
  case F::ES:
  case F::CS:
  case F::SS:
  case F::DS:
  case F::FS:
  case F::GS: return 2;
  default: return 0;
  }
}

// Immediate bytes of a form.
unsigned immediateBytes(F f, const Decoded& d) {
  switch (f) {
  case F::Ib:
  case F::Ibs:
  case F::Jb: return 1;
  case F::Iw: return 2;
  case F::Iv:
  case F::Jv: return d.opsize;
  // Offset and segment together, 4 or 6 bytes; readImmediate takes them in two parts.
  case F::Ap: return d.opsize + 2;
  case F::Ob:
  // The length of a direct offset follows the address size, not the operand size.
  case F::Ov: return d.addr32 ? 4 : 2;
  default: return 0;
  }
}

struct Place {
  Kind kind;
  uint8_t reg;
};

// Where an operand of a form that reads no further bytes lives.
Place placeOf(F f, const Decoded& d) {
  switch (f) {
  case F::Eb:
  case F::Ew:
  case F::Ev: return {d.mod == 3 ? Kind::reg : Kind::mem, d.rmField};
  case F::M:
  case F::Mp:
  // Such forms need memory; the register encoding is marked other so that a binder can refuse it.
  case F::Ma: return {d.mod == 3 ? Kind::other : Kind::mem, 0};
  case F::Gb:
  case F::Gv: return {Kind::reg, d.regField};
  case F::Sw: return {Kind::seg, d.regField};
  case F::Zb:
  // The register sits in the low three bits of the opcode itself: 53h names register 3.
  case F::Zv: return {Kind::reg, static_cast<uint8_t>(d.code & 7)};
  case F::AL:
  case F::eAX: return {Kind::reg, 0};
  case F::CL: return {Kind::reg, 1};
  case F::DX: return {Kind::other, 0};
  case F::ES:
  case F::CS:
  case F::SS:
  case F::DS:
  case F::FS:
  // Relies on ES to GS standing in a row in F, in the order of the segment numbers.
  case F::GS: return {Kind::seg, static_cast<uint8_t>(static_cast<int>(f) - static_cast<int>(F::ES))};
  default: return {Kind::none, 0};
  }
}

// An immediate, relative target or far pointer: the first of an
// instruction into imm, a second (ENTER's level) into imm2.
void readImmediate(Reader& in, Decoded& d, F f, bool& first) {
  Op& op = d.op;
  uint32_t v = in.take(f == F::Ap ? d.opsize : immediateBytes(f, d));
  // Ib is missing here on purpose of its form and stays zero-extended, while a Jb of FEh becomes
  // -2.
  if (f == F::Ibs || f == F::Jb || f == F::Jv) v = signExtend(v, f == F::Jv ? d.opsize : 1);
  if (f == F::Ap) op.imm2 = static_cast<uint16_t>(in.take(2));
  if (first)
    op.imm = v;
  else
    op.imm2 = static_cast<uint16_t>(v);
  first = false;
}

// Kind, size and register of operand i, reading what bytes it takes.
void resolveOperand(Reader& in, Decoded& d, unsigned i, bool& firstImmediate) {
  F f = i == 0 ? d.row->a : i == 1 ? d.row->b : d.row->c;
  Op& op = d.op;
  Place place = placeOf(f, d);
  if (f == F::Ob || f == F::Ov) {
    place.kind = Kind::mem;
    op.base = op.idx = noReg;
    op.seg = segDs;
    op.disp = in.take(immediateBytes(f, d));
  } else if (f == F::one) {
    // The constant 1 takes no bytes from the stream but fills imm, so a later immediate would go
    // to imm2.
    place.kind = Kind::imm;
    op.imm = 1;
    firstImmediate = false;
  } else if (immediateBytes(f, d) != 0) {
    place.kind = Kind::imm;
    readImmediate(in, d, f, firstImmediate);
  }
  d.kind[i] = place.kind;
  d.size[i] = static_cast<uint8_t>(sizeOf(f, d.opsize));
  if (i == 0) op.r0 = place.reg;
  if (i == 1) op.r1 = place.reg;
}

}  // namespace

Decoded decode(const uint8_t* bytes, size_t available) {
  Decoded d;
  d.op.base = d.op.idx = noReg;
  d.op.seg = segDs;
  Reader in{bytes, available};
  uint8_t b = readPrefixes(in, d);
  d.code = b;
  // Two-byte opcodes take the upper half of the table: 0Fh B6h becomes 1B6h.
  if (in.ok && b == 0x0F) d.code = static_cast<uint16_t>(0x100 | in.take(1));
  int first = in.ok ? opcodeIndex.first[d.code] : -1;
  if (first >= 0) {
    const Row& head = rows[first];
    // ModR/M is taken before the row is known, because its reg field can choose among rows that
    // share an opcode.
    uint8_t modrm = hasModrm(head) ? static_cast<uint8_t>(in.take(1)) : 0;
    d.row = findRow(d.code, (modrm >> 3) & 7);
    if (d.row) d.op.sub = d.row->sub;
    // Done even without a row, so that the length of an invalid instruction still covers its
    // addressing bytes.
    if (hasModrm(head) && in.ok) readModrm(in, d, modrm);
    if (d.row && in.ok) {
      bool firstImmediate = true;
      for (unsigned i = 0; i < 3; ++i) resolveOperand(in, d, i, firstImmediate);
    }
  }
  d.op.amask = d.addr32 ? 0xFFFFFFFFu : 0xFFFF;
  // Has to come after the operands, which set the default segment and would overwrite the
  // override.
  if (d.segOverride >= 0) d.op.seg = static_cast<uint8_t>(d.segOverride);
  d.complete = in.ok;
  d.length = static_cast<uint8_t>(in.at);
  d.op.len = d.length;
  d.op.opsize = d.opsize;
  return d;
}

// Vector 6 is the invalid opcode exception; CS:IP stays at the instruction.
const Op* invalidOpcode(CpuState& s, const Op* op) { return exception(s, op, 6); }

namespace {
// Prefixes past fifteen bytes in all.
const Op* tooLong(CpuState& s, const Op* op) { return exception(s, op, 13); }
}  // namespace

const Op* unsupportedInstruction(CpuState& s, const Op* op) { return fault(s, op, Stop::Kind::unsupported, 0); }

namespace {
// LOCK is allowed only on a read-modify-write of memory.
bool lockable(const Decoded& d) {
  // CMP (alu 7) and plain BT (bt 0) only read their operand, so LOCK is refused for them even on
  // memory.
  switch (d.row->exec) {
  case X::alu: return d.row->sub < 7 && d.kind[0] == Kind::mem;
  case X::bt: return d.row->sub != 0 && d.kind[0] == Kind::mem;
  case X::incdec:
  case X::neg:
  case X::notOp: return d.kind[0] == Kind::mem;
  case X::xchg: return d.kind[1] == Kind::mem;
  default: return false;
  }
}
}  // namespace

Handler bindHandler(const Decoded& d) {
  // Must be tested first: bytes that ran out can also leave row null, and would then raise 6
  // instead of 13. decodeInto offers fifteen bytes, so running out means the instruction is too
  // long.
  if (!d.complete) return tooLong;
  if (!d.row || (d.lock && !lockable(d))) return invalidOpcode;
  switch (d.row->exec) {
  case X::unsupported: return unsupportedInstruction;
  case X::alu:
  case X::incdec:
  case X::neg:
  case X::notOp:
  case X::mul:
  case X::imul1:
  case X::imul2:
  case X::imul3:
  case X::div:
  case X::idiv:
  case X::aam:
  case X::cbw:
  case X::cwd:
  case X::cmc:
  case X::flagOp: return bindArithmetic(d);
  case X::shift:
  case X::shld:
  case X::shrd:
  case X::bt:
  case X::bsf:
  case X::bsr:
  case X::setcc: return bindShifts(d);
  case X::mov:
  case X::lea:
  case X::xchg:
  case X::nop:
  case X::loadFar:
  case X::movzx:
  case X::movsx:
  case X::xlat:
  case X::lahf:
  case X::sahf:
  case X::in:
  case X::out:
  case X::bound: return bindMoves(d);
  case X::push:
  case X::pop:
  case X::pusha:
  case X::popa:
  case X::pushf:
  case X::popf:
  case X::enter:
  case X::leave: return bindStack(d);
  case X::movs:
  case X::cmps:
  case X::stos:
  case X::lods:
  case X::scas:
  case X::ins:
  case X::outs: return bindStrings(d);
  // What remains are the instructions that end a block; bindControl answers null for one it does
  // not know.
  default: return bindControl(d);
  }
}

}  // namespace runner::cpu
