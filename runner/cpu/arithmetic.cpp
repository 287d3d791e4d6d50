// ADD..CMP and TEST, INC/DEC, NEG/NOT, multiplication and division, the
// decimal adjustments, sign extension and the flag instructions.
#include "runner/cpu/jumps.h"
#include "runner/cpu/operands.h"

namespace runner::cpu {

namespace {

// The ALU operations in the order of their encoding, TEST after them.
enum AluOp : unsigned { opAdd, opOr, opAdc, opSbb, opAnd, opSub, opXor, opCmp, opTest };

// ADC and SBB: every flag worked out at once, as they are rare.
template <int S>
uint32_t withCarry(CpuState& s, uint32_t a, uint32_t b, bool subtract) {
  // a and b must already be cut to S bytes, since the carry test compares them as unsigned
  // numbers. The old carry is read before setFlags replaces it.
  uint32_t c = carry(s) ? 1 : 0;
  uint32_t r = (subtract ? a - b - c : a + b + c) & maskOf<S>();
  // With a carry coming in, equality counts as well: byte ADC FFh + FFh + 1 gives FFh, equal to a,
  // and has carried; SBB 5 - 5 - 1 has borrowed.
  bool cf = subtract ? (c ? a <= b : a < b) : (c ? r <= a : r < a);
  uint32_t ov = subtract ? (a ^ b) & (a ^ r) : (a ^ r) & (b ^ r);
  uint32_t f = szp<S>(r) | (cf ? flag::carry : 0) | ((a ^ b ^ r) & flag::adjust);
  if (ov >> (8 * S - 1) & 1) f |= flag::overflow;
  setFlags(s, arithmeticFlags, f);
  return r;
}

template <unsigned OP, int S>
inline uint32_t compute(CpuState& s, uint32_t a, uint32_t b) {
  // ADD, SUB and the logic operations hand result and operands to setLazy instead of working flags
  // out here. CMP shares SUB's branch, and TEST ends in the AND of the last one; alu leaves out
  // their write.
  uint32_t r;
  if constexpr (OP == opAdd) {
    r = a + b;
    setLazy<S>(s, Lazy::add, r, a, b);
  } else if constexpr (OP == opSub || OP == opCmp) {
    r = a - b;
    setLazy<S>(s, Lazy::sub, r, a, b);
  } else if constexpr (OP == opAdc || OP == opSbb) {
    r = withCarry<S>(s, a, b, OP == opSbb);
  } else {
    r = OP == opOr ? a | b : OP == opXor ? a ^ b : a & b;
    setLazy<S>(s, Lazy::logic, r, a, b);
  }
  return r;
}

template <unsigned OP, int S, Pat P>
const Op* alu(CpuState& s, const Op* op) {
  constexpr bool dstMem = P == Pat::mr || P == Pat::mi;
  uint32_t linear = 0, a, b;
  // A failed limit check leaves before flags or destination change, so no half-done result
  // remains. The address found here in linear is handed on to writeFirst for the store.
  if (!readFirst<S, dstMem>(s, op, linear, a)) return limitFault(s, op);
  if constexpr (P == Pat::rr || P == Pat::mr) {
    b = reg<S>(s, op->r1);
  } else if constexpr (P == Pat::rm) {
    if (!readSecond<S, true>(s, op, b)) return limitFault(s, op);
  } else {
    b = op->imm & maskOf<S>();
  }
  uint32_t r = compute<OP, S>(s, a, b);
  if constexpr (OP != opCmp && OP != opTest) writeFirst<S, dstMem>(s, op, linear, r);
  return op + 1;
}

template <int S, Pat P, size_t... I>
constexpr std::array<Handler, 9> aluOps(std::index_sequence<I...>) {
  // The index is the AluOp value, so the enum's order is the table's order and bindArithmetic can
  // index with sub.
  return {&alu<I, S, P>...};
}

template <int S, size_t... P>
constexpr std::array<std::array<Handler, 9>, 5> aluPatterns(std::index_sequence<P...>) {
  return {aluOps<S, static_cast<Pat>(P)>(std::make_index_sequence<9>())...};
}

// [size index][pattern][operation]
constexpr std::array<std::array<std::array<Handler, 9>, 5>, 3> aluHandlers = {
    aluPatterns<1>(std::make_index_sequence<5>()), aluPatterns<2>(std::make_index_sequence<5>()),
    aluPatterns<4>(std::make_index_sequence<5>())};

// CMP, then the Jcc after it, condition CC.
template <int S, Pat P, unsigned CC>
const Op* compareThenJump(CpuState& s, const Op* op) {
  // The op after the CMP is the Jcc itself. A null here comes from a failed limit check, and the
  // jump must not run then.
  const Op* jcc = alu<opCmp, S, P>(s, op);
  return jcc ? jumpIf(s, jcc, CC) : nullptr;
}

template <int S, Pat P, size_t... CC>
constexpr std::array<Handler, 16> fusedConditions(std::index_sequence<CC...>) {
  return {&compareThenJump<S, P, CC>...};
}

template <int S, size_t... P>
constexpr std::array<std::array<Handler, 16>, 5> fusedPatterns(std::index_sequence<P...>) {
  return {fusedConditions<S, static_cast<Pat>(P)>(std::make_index_sequence<16>())...};
}

// [size index][pattern][condition]
constexpr std::array<std::array<std::array<Handler, 16>, 5>, 3> fusedHandlers = {
    fusedPatterns<1>(std::make_index_sequence<5>()), fusedPatterns<2>(std::make_index_sequence<5>()),
    fusedPatterns<4>(std::make_index_sequence<5>())};

// The outer template fixes the direction, so that H is left with the two parameters, size and
// memory, that bySizeAndPlace works with.
template <bool Dec>
struct IncDec {
  template <int S, bool M>
  struct H {
    static const Op* run(CpuState& s, const Op* op) {
      uint32_t linear = 0, a;
      if (!readFirst<S, M>(s, op, linear, a)) return limitFault(s, op);
      uint32_t r = Dec ? a - 1 : a + 1;
      // INC and DEC leave CF alone, so the old carry goes along in place of a second operand: FFh
      // plus 1 as a byte gives 0 with CF as it was.
      setLazy<S>(s, Dec ? Lazy::dec : Lazy::inc, r, a, carry(s) ? 1 : 0);
      writeFirst<S, M>(s, op, linear, r);
      return op + 1;
    }
  };
};

template <int S, bool M>
struct Neg {
  static const Op* run(CpuState& s, const Op* op) {
    uint32_t linear = 0, a;
    if (!readFirst<S, M>(s, op, linear, a)) return limitFault(s, op);
    // Recorded as the subtraction 0 - a, which sets CF for a nonzero operand and OF when a byte of
    // 80h negates to itself.
    setLazy<S>(s, Lazy::sub, 0 - a, 0, a);
    writeFirst<S, M>(s, op, linear, 0 - a);
    return op + 1;
  }
};

template <int S, bool M>
struct Not {
  static const Op* run(CpuState& s, const Op* op) {
    uint32_t linear = 0, a;
    if (!readFirst<S, M>(s, op, linear, a)) return limitFault(s, op);
    writeFirst<S, M>(s, op, linear, ~a);
    return op + 1;
  }
};

// MUL and IMUL leave SF, ZF and PF by the low half and AF clear, as the
// reference engine does; CF and OF say whether the high half is needed.
template <int S>
void setProductFlags(CpuState& s, uint32_t low, bool wide) {
  setFlags(s, arithmeticFlags, szp<S>(low) | (wide ? flag::carry | flag::overflow : 0));
}

// The double-width product into AX, DX:AX or EDX:EAX.
template <int S>
void storeProduct(CpuState& s, uint64_t product) {
  if constexpr (S == 1) {
    setReg<2>(s, 0, static_cast<uint32_t>(product));
  } else {
    setReg<S>(s, 0, static_cast<uint32_t>(product));
    setReg<S>(s, 2, static_cast<uint32_t>(product >> (8 * S)));
  }
}

template <bool Signed>
struct Multiply {
  template <int S, bool M>
  struct H {
    static const Op* run(CpuState& s, const Op* op) {
      uint32_t linear = 0, b;
      if (!readFirst<S, M>(s, op, linear, b)) return limitFault(s, op);
      uint32_t a = reg<S>(s, 0);
      uint64_t product;
      bool wide;
      if constexpr (Signed) {
        int64_t p = int64_t{signedOf<S>(a)} * signedOf<S>(b);
        product = static_cast<uint64_t>(p);
        // Wide means that sign-extending the low half does not give the product back. Bytes 100 *
        // 2 = 200 read back as -56, so CF and OF are set though the high half is 0; MUL's test
        // below finds 200 not wide.
        wide = p != signedOf<S>(static_cast<uint32_t>(p));
      } else {
        product = uint64_t{a} * b;
        wide = (product >> (8 * S)) != 0;
      }
      storeProduct<S>(s, product);
      setProductFlags<S>(s, static_cast<uint32_t>(product), wide);
      return op + 1;
    }
  };
};

// The dividend of AX, DX:AX or EDX:EAX.
template <int S>
uint64_t dividend(const CpuState& s) {
  if constexpr (S == 1) return reg<2>(s, 0);
  return uint64_t{reg<S>(s, 2)} << (8 * S) | reg<S>(s, 0);
}

// Quotient and remainder into AL/AH, AX/DX or EAX/EDX.
template <int S>
void storeQuotient(CpuState& s, uint32_t q, uint32_t r) {
  if constexpr (S == 1) {
    // 100 / 7 as bytes leaves 020Eh in AX: quotient 14 in AL, remainder 2 in AH.
    setReg<2>(s, 0, (q & 0xFF) | (r & 0xFF) << 8);
  } else {
    setReg<S>(s, 0, q);
    setReg<S>(s, 2, r);
  }
}

// DIV and IDIV: a zero divisor or a quotient too wide is exception 0 at the
// instruction; the flags stay as they were.
template <bool Signed>
struct Divide {
  template <int S, bool M>
  struct H {
    static const Op* run(CpuState& s, const Op* op) {
      uint32_t linear = 0, b;
      if (!readFirst<S, M>(s, op, linear, b)) return limitFault(s, op);
      if (b == 0) return exception(s, op, 0);
      uint64_t n = dividend<S>(s);
      if constexpr (Signed) {
        constexpr int bits = 16 * S;
        // Shifts the dividend's top bit up to bit 63 and back down to sign-extend it: AX FFF9h
        // becomes -7. At 64 bits it is already full width.
        int64_t sn = bits == 64 ? static_cast<int64_t>(n) : static_cast<int64_t>(n << (64 - bits)) >> (64 - bits);
        int64_t d = signedOf<S>(b);
        // This one quotient does not fit int64_t, and the host division would be undefined, so it
        // is caught first.
        if (d == -1 && sn == INT64_MIN) return exception(s, op, 0);
        // C++ truncates towards zero and gives the remainder the dividend's sign, as IDIV does: -7
        // / 2 gives -3 and -1.
        int64_t q = sn / d, r = sn % d;
        // A quotient that does not survive the cut to S bytes faults before a register is written:
        // 200 / 1 as a byte would read back as -56.
        if (q != signedOf<S>(static_cast<uint32_t>(q))) return exception(s, op, 0);
        storeQuotient<S>(s, static_cast<uint32_t>(q), static_cast<uint32_t>(r));
      } else {
        uint64_t q = n / b;
        if (q > maskOf<S>()) return exception(s, op, 0);
        storeQuotient<S>(s, static_cast<uint32_t>(q), static_cast<uint32_t>(n % b));
      }
      return op + 1;
    }
  };
};

// IMUL r, r/m and IMUL r, r/m, imm: the truncated product into r0.
template <bool Immediate>
struct MultiplyInto {
  template <int S, bool M>
  struct H {
    static const Op* run(CpuState& s, const Op* op) {
      uint32_t b;
      if (!readSecond<S, M>(s, op, b)) return limitFault(s, op);
      uint32_t a = Immediate ? op->imm : reg<S>(s, op->r0);
      int64_t p = int64_t{signedOf<S>(a)} * signedOf<S>(b);
      setReg<S>(s, op->r0, static_cast<uint32_t>(p));
      setProductFlags<S>(s, static_cast<uint32_t>(p), p != signedOf<S>(static_cast<uint32_t>(p)));
      return op + 1;
    }
  };
};

uint32_t alOf(const CpuState& s) { return reg<1>(s, 0); }

// AAM and AAD: AL gets SF, ZF and PF, the rest clear.
const Op* asciiAdjustMultiply(CpuState& s, const Op* op) {
  uint32_t base = op->imm & 0xFF;
  if (base == 0) return exception(s, op, 0);
  uint32_t al = alOf(s);
  // AL 63 in base 10 gives AH 6 and AL 3.
  setReg<2>(s, 0, (al / base) << 8 | al % base);
  setLazy<1>(s, Lazy::logic, al % base, 0, 0);
  return op + 1;
}

const Op* asciiAdjustDivide(CpuState& s, const Op* op) {
  // Byte register 4 is AH. AX 0603h in base 10 gives 6 * 10 + 3 = 63, and the word write clears
  // AH.
  uint32_t al = (alOf(s) + reg<1>(s, 4) * (op->imm & 0xFF)) & 0xFF;
  setReg<2>(s, 0, al);
  setLazy<1>(s, Lazy::logic, al, 0, 0);
  return op + 1;
}

// DAA and DAS.
template <bool Subtract>
const Op* decimalAdjust(CpuState& s, const Op* op) {
  // CF and AF steer the result, so pending flags are worked out first. The second test looks at AL
  // from before the first step. 79h + 35h leaves AEh: 6 makes it B4h, and as AEh is above 99h, 60h
  // more gives 14h with carry, for 114.
  uint32_t f = materialize(s);
  bool cf = f & flag::carry, af = f & flag::adjust;
  uint32_t old = alOf(s), al = old, out = 0;
  if ((al & 0xF) > 9 || af) {
    out |= flag::adjust;
    // DAS can borrow in the low step alone: AL 03h with AF set becomes FDh, and the test on old
    // would not catch it.
    if (Subtract && (al < 6 || cf)) out |= flag::carry;
    al = (Subtract ? al - 6 : al + 6) & 0xFF;
  }
  if (old > 0x99 || cf) {
    al = (Subtract ? al - 0x60 : al + 0x60) & 0xFF;
    out |= flag::carry;
  }
  setReg<1>(s, 0, al);
  setFlags(s, arithmeticFlags, out | szp<1>(al));
  return op + 1;
}

// AAA and AAS as the 80386 has them: AL adjusted alone, AH by one.
template <bool Subtract>
const Op* asciiAdjust(CpuState& s, const Op* op) {
  uint32_t f = materialize(s);
  uint32_t al = alOf(s), ah = reg<1>(s, 4);
  if ((al & 0xF) > 9 || (f & flag::adjust)) {
    // AL 0Fh and AH 1 become AL 5 and AH 2; the high nibble of AL is dropped on both paths.
    al = (Subtract ? al - 6 : al + 6) & 0x0F;
    ah = (Subtract ? ah - 1 : ah + 1) & 0xFF;
    f |= flag::carry | flag::adjust;
  } else {
    f &= ~(flag::carry | flag::adjust);
    al &= 0x0F;
  }
  setReg<2>(s, 0, ah << 8 | al);
  // f started as the full flags, so those other than CF and AF go back as they were.
  s.eflags = f;
  return op + 1;
}

// CBW, CWDE; CWD, CDQ.
const Op* signExtendAccumulator(CpuState& s, const Op* op) {
  if (op->opsize == 4)
    setReg<4>(s, 0, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(reg<2>(s, 0)))));
  else
    setReg<2>(s, 0, static_cast<uint32_t>(static_cast<int16_t>(static_cast<int8_t>(alOf(s)))));
  return op + 1;
}

const Op* signIntoData(CpuState& s, const Op* op) {
  // Fills EDX or DX with copies of the accumulator's sign bit, giving IDIV its signed double-width
  // dividend.
  if (op->opsize == 4)
    setReg<4>(s, 2, static_cast<int32_t>(s.r[0]) < 0 ? 0xFFFFFFFFu : 0);
  else
    setReg<2>(s, 2, reg<2>(s, 0) & 0x8000 ? 0xFFFF : 0);
  return op + 1;
}

const Op* complementCarry(CpuState& s, const Op* op) {
  // The old carry may still be pending, so materialize works it out before it is flipped.
  setFlags(s, flag::carry, materialize(s) ^ flag::carry);
  return op + 1;
}

// CLC STC CLI STI CLD STD: sub picks the flag (pairs) and whether it is set.
const Op* flagInstruction(CpuState& s, const Op* op) {
  static constexpr uint32_t which[3] = {flag::carry, flag::interrupt, flag::direction};
  uint32_t f = which[op->sub >> 1];
  setFlags(s, f, op->sub & 1 ? f : 0);
  return op + 1;
}

constexpr auto incHandlers = bySizeAndPlace<IncDec<false>::H>();
constexpr auto decHandlers = bySizeAndPlace<IncDec<true>::H>();
constexpr auto negHandlers = bySizeAndPlace<Neg>();
constexpr auto notHandlers = bySizeAndPlace<Not>();
constexpr auto mulHandlers = bySizeAndPlace<Multiply<false>::H>();
constexpr auto imulHandlers = bySizeAndPlace<Multiply<true>::H>();
constexpr auto divHandlers = bySizeAndPlace<Divide<false>::H>();
constexpr auto idivHandlers = bySizeAndPlace<Divide<true>::H>();
constexpr auto imul2Handlers = bySizeAndPlace<MultiplyInto<false>::H>();
constexpr auto imul3Handlers = bySizeAndPlace<MultiplyInto<true>::H>();

// The decimal and ASCII adjustments by sub: AAM AAD DAA DAS AAA AAS.
constexpr Handler adjustHandlers[] = {asciiAdjustMultiply, asciiAdjustDivide,  decimalAdjust<false>,
                                      decimalAdjust<true>, asciiAdjust<false>, asciiAdjust<true>};

}  // namespace

// Picks the handler for a decoded instruction from its size, operand kinds and row, or null when
// its exec is not handled here. row must be set, as it is read unchecked.
Handler bindArithmetic(const Decoded& d) {
  unsigned size = sizeIndex(d.size[0]);
  bool mem = d.kind[0] == Kind::mem;
  switch (d.row->exec) {
  case X::alu: return aluHandlers[size][static_cast<int>(patternOf(d))][d.row->sub];
  case X::incdec: return (d.row->sub ? decHandlers : incHandlers)[size][mem];
  case X::neg: return negHandlers[size][mem];
  case X::notOp: return notHandlers[size][mem];
  case X::mul: return mulHandlers[size][mem];
  case X::imul1: return imulHandlers[size][mem];
  case X::div: return divHandlers[size][mem];
  case X::idiv: return idivHandlers[size][mem];
  // For these two the operand that may lie in memory is the second; the first is the destination
  // register.
  case X::imul2: return imul2Handlers[size][d.kind[1] == Kind::mem];
  case X::imul3: return imul3Handlers[size][d.kind[1] == Kind::mem];
  case X::aam: return adjustHandlers[d.row->sub];
  case X::cbw: return signExtendAccumulator;
  case X::cwd: return signIntoData;
  case X::cmc: return complementCarry;
  case X::flagOp: return flagInstruction;
  default: return nullptr;
  }
}

// Gives a fused handler when d is a CMP and null otherwise. cc must be 0 to 15, and the Jcc has to
// be the very next op, as compareThenJump jumps from there.
Handler bindCompareAndJump(const Decoded& d, unsigned cc) {
  if (!d.row || d.row->exec != X::alu || d.row->sub != opCmp) return nullptr;
  return fusedHandlers[sizeIndex(d.size[0])][static_cast<int>(patternOf(d))][cc];
}

}  // namespace runner::cpu
