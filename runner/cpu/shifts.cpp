// Shifts and rotates, SHLD/SHRD, the bit tests and scans, SETcc.
#include "runner/cpu/operands.h"

namespace runner::cpu {

namespace {

// The shift group by its ModR/M reg value (6, SAL, runs as SHL).
enum ShiftOp : unsigned { opRol, opRor, opRcl, opRcr, opShl, opShr, opSar = 7 };

// The sign bit of v at width S, as flag::overflow.
template <int S>
constexpr uint32_t overflowIf(uint32_t v) {
  // Bits of v above the width are ignored, so a caller may pass a value it has not masked, such as
  // r ^ (r << 1).
  return (v >> (8 * S - 1) & 1) ? flag::overflow : 0;
}

// Rotates change CF and OF alone.
template <unsigned OP, int S>
bool rotate(CpuState& s, uint32_t a, unsigned count, uint32_t& r) {
  // The count comes in as 1 to 31. A false return means that neither operand nor flags change, and
  // r is then left unset.
  constexpr unsigned bits = 8 * S;
  uint32_t cf;
  if constexpr (OP == opRol || OP == opRor) {
    // A byte rotated by 8 comes back whole, with c = 0, yet CF and OF are still set from the
    // result.
    unsigned c = count & (bits - 1);
    r = c == 0 ? a : OP == opRol ? (a << c | a >> (bits - c)) : (a >> c | a << (bits - c));
    r &= maskOf<S>();
    cf = OP == opRol ? r & 1 : r >> (bits - 1);
  } else {
    // CF counts as one more bit, so a byte comes full circle after 9 steps and a word after 17.
    unsigned c = count % (bits + 1);
    if (c == 0) return false;
    // CF sits just above the operand. RCL of byte 80h by 1 with CF set: wide is 180h, turns into
    // 101h, and gives r = 01h and CF = 1.
    uint64_t wide = uint64_t{carry(s) ? 1u : 0u} << bits | a, all = (uint64_t{1} << (bits + 1)) - 1;
    wide = OP == opRcl ? (wide << c | wide >> (bits + 1 - c)) : (wide >> c | wide << (bits + 1 - c));
    wide &= all;
    r = static_cast<uint32_t>(wide) & maskOf<S>();
    cf = static_cast<uint32_t>(wide >> bits);
  }
  bool leftward = OP == opRol || OP == opRcl;
  // Leftward, OF is the result's top bit against CF; rightward, its top two bits against each
  // other. ROL of byte 80h by 1 gives 01h with CF set, so OF is set.
  uint32_t of = leftward ? overflowIf<S>(r ^ (cf << (bits - 1))) : overflowIf<S>(r ^ (r << 1));
  setFlags(s, flag::carry | flag::overflow, (cf ? flag::carry : 0) | of);
  return true;
}

// SHL, SHR, SAR: CF the last bit out, OF the sign change of the last step.
template <unsigned OP, int S>
void shift(CpuState& s, uint32_t a, unsigned count, uint32_t& r) {
  // The count must be at least 1: all steps but the last are taken first, and before keeps that
  // value so that CF and OF can be read from the last step.
  constexpr unsigned bits = 8 * S;
  uint64_t before;
  uint32_t cf;
  if constexpr (OP == opShl) {
    // With 64 bits, counts past the operand's width still work: byte 01h by 8 has before = 80h, so
    // CF = 1 and r = 0.
    before = uint64_t{a} << (count - 1);
    cf = before >> (bits - 1) & 1;
    r = static_cast<uint32_t>(before << 1) & maskOf<S>();
  } else {
    // SAR extends the sign, so a long count fills with it: byte 80h by 10 gives FFh with CF set.
    // SHR starts from a value that is not negative, so zeros come in.
    int64_t wide = OP == opSar ? int64_t{signedOf<S>(a)} : int64_t{a};
    before = static_cast<uint64_t>(wide >> (count - 1));
    cf = before & 1;
    r = static_cast<uint32_t>(static_cast<int64_t>(before) >> 1) & maskOf<S>();
  }
  // For SHR by 1, before is the operand itself and r's top bit is 0, so OF is the old sign. SAR
  // keeps the sign, so its OF is clear.
  uint32_t f = szp<S>(r) | (cf ? flag::carry : 0) | overflowIf<S>(static_cast<uint32_t>(before) ^ r);
  setFlags(s, arithmeticFlags, f);
}

// The count is masked to five bits; a count of 0 changes nothing.
template <unsigned OP, int S, bool M, bool ByCl>
const Op* shiftHandler(CpuState& s, const Op* op) {
  unsigned count = (ByCl ? reg<1>(s, 1) : op->imm) & 0x1F;
  uint32_t linear = 0, a, r;
  // The operand is read before the count is tested, so a failed read faults even with a count of
  // 0.
  if (!readFirst<S, M>(s, op, linear, a)) return limitFault(s, op);
  if (count == 0) return op + 1;
  if constexpr (OP <= opRcr) {
    // After a full turn through carry there is no r to write, so the write below must be skipped.
    if (!rotate<OP, S>(s, a, count, r)) return op + 1;
  } else {
    shift<OP, S>(s, a, count, r);
  }
  writeFirst<S, M>(s, op, linear, r);
  return op + 1;
}

template <int S, bool M, bool ByCl, size_t... I>
constexpr std::array<Handler, 8> shiftOps(std::index_sequence<I...>) {
  // The position in the array is the operation number that bindShifts indexes with, so it must
  // agree with ShiftOp.
  return {&shiftHandler<(I == 6 ? unsigned{opShl} : unsigned{I}), S, M, ByCl>...};
}

// [size index][memory][by CL][operation]
template <int S>
constexpr std::array<std::array<std::array<Handler, 8>, 2>, 2> shiftsOfSize() {
  constexpr auto ops = std::make_index_sequence<8>();
  return {{{shiftOps<S, false, false>(ops), shiftOps<S, false, true>(ops)},
           {shiftOps<S, true, false>(ops), shiftOps<S, true, true>(ops)}}};
}

constexpr std::array<std::array<std::array<std::array<Handler, 8>, 2>, 2>, 3> shiftHandlers = {
    shiftsOfSize<1>(), shiftsOfSize<2>(), shiftsOfSize<4>()};

// SHLD and SHRD: r0 filled from r1's bits.
template <bool Right, int S, bool M, bool ByCl>
const Op* doubleShift(CpuState& s, const Op* op) {
  constexpr unsigned bits = 8 * S;
  unsigned count = (ByCl ? reg<1>(s, 1) : op->imm) & 0x1F;
  uint32_t linear = 0, a;
  if (!readFirst<S, M>(s, op, linear, a)) return limitFault(s, op);
  if (count == 0) return op + 1;
  uint64_t fill = reg<S>(s, op->r1);
  uint32_t r, cf;
  if constexpr (Right) {
    // r1 stands above the operand, so its low bits move in from the top: SHRD of 1234h with ABCDh
    // by 4 turns ABCD1234h into D123h, and CF is the old bit 3, here 0.
    uint64_t wide = fill << bits | a;
    r = static_cast<uint32_t>(wide >> count) & maskOf<S>();
    cf = wide >> (count - 1) & 1;
  } else {
    // Now the operand stands on top: 1234h with ABCDh by 4 gives 234Ah, and CF is bit 28 of
    // 1234ABCDh, here 1.
    uint64_t wide = uint64_t{a} << bits | fill;
    r = static_cast<uint32_t>(wide << count >> bits) & maskOf<S>();
    cf = wide >> (2 * bits - count) & 1;
  }
  // OF compares the signs of the result and the old operand across the whole count, not across the
  // last step as in shift.
  setFlags(s, arithmeticFlags, szp<S>(r) | (cf ? flag::carry : 0) | overflowIf<S>(r ^ a));
  writeFirst<S, M>(s, op, linear, r);
  return op + 1;
}

template <bool Right, int S>
constexpr std::array<std::array<Handler, 2>, 2> doubleShiftsOfSize() {
  return {{{&doubleShift<Right, S, false, false>, &doubleShift<Right, S, false, true>},
           {&doubleShift<Right, S, true, false>, &doubleShift<Right, S, true, true>}}};
}

// [right][size: word, doubleword][memory][by CL]
constexpr std::array<std::array<std::array<std::array<Handler, 2>, 2>, 2>, 2> doubleShiftHandlers = {
    {{doubleShiftsOfSize<false, 2>(), doubleShiftsOfSize<false, 4>()},
     {doubleShiftsOfSize<true, 2>(), doubleShiftsOfSize<true, 4>()}}};

// BT, BTS, BTR, BTC: CF gets the bit. A register bit offset reaches
// memory beyond the operand, signed.
template <unsigned OP, int S, bool M, bool ByReg>
const Op* bitTest(CpuState& s, const Op* op) {
  constexpr unsigned bits = 8 * S;
  uint32_t bit = ByReg ? reg<S>(s, op->r1) : op->imm;
  uint32_t linear = 0, v;
  if constexpr (M) {
    // The shift rounds down, so a negative offset reaches back: word offset FFFFh is -1, step is
    // -2 bytes, and the mask below picks bit 15 of the word before. An immediate offset stays
    // within the operand.
    int32_t step = ByReg ? (signedOf<S>(bit) >> (S == 2 ? 4 : 5)) * S : 0;
    uint32_t offset = effectiveOffset(s, op, static_cast<uint32_t>(step));
    // The operand's last byte must lie within FFFFh too, so a word starts at FFFEh at the latest.
    if (offset > 0x10000u - S) return limitFault(s, op);
    linear = s.segBase[op->seg] + offset;
    v = load<S>(s, linear);
  } else {
    v = reg<S>(s, op->r0);
  }
  uint32_t mask = 1u << (bit & (bits - 1));
  setFlags(s, flag::carry, v & mask ? flag::carry : 0);
  // BT ends here, so it never writes its operand back.
  if constexpr (OP == 0) return op + 1;
  v = OP == 1 ? v | mask : OP == 2 ? v & ~mask : v ^ mask;
  writeFirst<S, M>(s, op, linear, v);
  return op + 1;
}

template <int S, bool M, bool ByReg>
constexpr std::array<Handler, 4> bitOps() {
  return {&bitTest<0, S, M, ByReg>, &bitTest<1, S, M, ByReg>, &bitTest<2, S, M, ByReg>, &bitTest<3, S, M, ByReg>};
}

// [size: word, doubleword][memory][register offset][operation]
constexpr std::array<std::array<std::array<std::array<Handler, 4>, 2>, 2>, 2> bitHandlers = {
    {{{{bitOps<2, false, false>(), bitOps<2, false, true>()}, {bitOps<2, true, false>(), bitOps<2, true, true>()}}},
     {{{bitOps<4, false, false>(), bitOps<4, false, true>()}, {bitOps<4, true, false>(), bitOps<4, true, true>()}}}}};

// BSF and BSR: a zero source sets ZF and leaves the destination.
template <bool Reverse>
struct BitScan {
  template <int S, bool M>
  struct H {
    static const Op* run(CpuState& s, const Op* op) {
      uint32_t v;
      if (!readSecond<S, M>(s, op, v)) return limitFault(s, op);
      if (v == 0) {
        setFlags(s, flag::zero, flag::zero);
        return op + 1;
      }
      // For v = 50h BSF gives 4 and BSR gives 6. BSR counts down from bit 31 whatever the size,
      // which relies on v being zero-extended.
      setReg<S>(s, op->r0, Reverse ? 31 - std::countl_zero(v) : std::countr_zero(v));
      setFlags(s, flag::zero, 0);
      return op + 1;
    }
  };
};

template <bool M>
const Op* setByCondition(CpuState& s, const Op* op) {
  uint32_t linear = 0;
  if constexpr (M) {
    // The address alone is enough, since the old byte is overwritten without being read.
    if (!address<1>(s, op, linear)) return limitFault(s, op);
  }
  writeFirst<1, M>(s, op, linear, condition(s, op->sub) ? 1 : 0);
  return op + 1;
}

constexpr auto bsfHandlers = bySizeAndPlace<BitScan<false>::H>();
constexpr auto bsrHandlers = bySizeAndPlace<BitScan<true>::H>();

}  // namespace

// Settles size, place and count source once, by choosing a handler built for them, so that the
// handler need not test them when it runs. An instruction of another group gives nullptr.
Handler bindShifts(const Decoded& d) {
  unsigned size = sizeIndex(d.size[0]);
  bool mem = d.kind[0] == Kind::mem, byReg = d.kind[1] == Kind::reg, wide = d.size[0] == 4;
  switch (d.row->exec) {
  case X::shift: return shiftHandlers[size][mem][byReg][d.row->sub];
  case X::shld:
  // The second operand is the fill register here, so the third one tells whether the count is in
  // CL.
  case X::shrd: return doubleShiftHandlers[d.row->exec == X::shrd][wide][mem][d.kind[2] == Kind::reg];
  case X::bt: return bitHandlers[wide][mem][byReg][d.row->sub];
  // For the scans it is the second operand, the source, that may be in memory.
  case X::bsf: return bsfHandlers[size][d.kind[1] == Kind::mem];
  case X::bsr: return bsrHandlers[size][d.kind[1] == Kind::mem];
  case X::setcc: return mem ? setByCondition<true> : setByCondition<false>;
  default: return nullptr;
  }
}

}  // namespace runner::cpu
