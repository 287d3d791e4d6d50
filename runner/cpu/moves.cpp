// MOV in all its forms, LEA, XCHG, the far-pointer loads, MOVZX/MOVSX,
// XLAT, LAHF/SAHF, BOUND and the ports.
#include "runner/cpu/operands.h"

namespace runner::cpu {

namespace {

// S and P are constants, so each instantiation keeps a single path. The check that can fault comes
// before the write, so a faulting MOV leaves its destination as it was.
template <int S, Pat P>
const Op* move(CpuState& s, const Op* op) {
  uint32_t linear, v;
  if constexpr (P == Pat::rr || P == Pat::mr) {
    v = reg<S>(s, op->r1);
  } else if constexpr (P == Pat::rm) {
    if (!readSecond<S, true>(s, op, v)) return limitFault(s, op);
  } else {
    v = op->imm;
  }
  if constexpr (P == Pat::mr || P == Pat::mi) {
    if (!address<S>(s, op, linear)) return limitFault(s, op);
    store<S>(s, linear, v);
  } else {
    setReg<S>(s, op->r0, v);
  }
  return op + 1;
}

// The order must follow Pat's enumerators, because bindMoves uses patternOf's value as the index.
template <int S>
constexpr std::array<Handler, 5> movesOfSize() {
  return {&move<S, Pat::rr>, &move<S, Pat::rm>, &move<S, Pat::mr>, &move<S, Pat::ri>, &move<S, Pat::mi>};
}

// [size index][pattern]: a word stored from a register is [1][2], move<2, Pat::mr>.
constexpr std::array<std::array<Handler, 5>, 3> moveHandlers = {movesOfSize<1>(), movesOfSize<2>(), movesOfSize<4>()};

// MOV Sreg, r/m16.
template <bool M>
const Op* moveToSegment(CpuState& s, const Op* op) {
  uint32_t v;
  if (!readSecond<2, M>(s, op, v)) return limitFault(s, op);
  s.setSeg(op->r0, static_cast<uint16_t>(v));
  return op + 1;
}

// MOV r/m, Sreg: memory takes a word; a 32-bit register the value zero-extended.
template <bool M>
const Op* moveFromSegment(CpuState& s, const Op* op) {
  uint32_t v = s.sreg[op->r1], linear;
  // Two bytes are checked and stored even under a 32-bit operand size, so opsize matters for the
  // register form alone.
  if constexpr (M) {
    if (!address<2>(s, op, linear)) return limitFault(s, op);
    store<2>(s, linear, v);
  } else if (op->opsize == 4) {
    setReg<4>(s, op->r0, v);
  } else {
    setReg<2>(s, op->r0, v);
  }
  return op + 1;
}

// LEA takes the offset without a segment base, memory access or limit check, so an offset past
// FFFFh raises nothing here. S decides how much of the register is written.
template <int S>
const Op* loadAddress(CpuState& s, const Op* op) {
  setReg<S>(s, op->r0, effectiveOffset(s, op));
  return op + 1;
}

// XCHG r0 with r/m: register r1 or memory.
template <int S, bool M>
struct Exchange {
  // A static member of a struct, not a plain function, because bySizeAndPlace takes a class
  // template as its argument.
  static const Op* run(CpuState& s, const Op* op) {
    uint32_t linear = 0, other;
    if constexpr (M) {
      if (!address<S>(s, op, linear)) return limitFault(s, op);
      // The old memory value has to be read before the store replaces it. The limit check precedes
      // both, so a fault leaves register and memory unexchanged.
      other = load<S>(s, linear);
      store<S>(s, linear, reg<S>(s, op->r0));
    } else {
      other = reg<S>(s, op->r1);
      setReg<S>(s, op->r1, reg<S>(s, op->r0));
    }
    setReg<S>(s, op->r0, other);
    return op + 1;
  }
};

const Op* noOperation(CpuState&, const Op* op) { return op + 1; }

// LES, LDS, LSS, LFS, LGS: offset, then the segment word after it.
template <int S>
const Op* loadFarPointer(CpuState& s, const Op* op) {
  uint32_t linear;
  // Offset and segment are checked as one access of 4 or 6 bytes, so a fault comes before either
  // register changes.
  if (!address<S + 2>(s, op, linear)) return limitFault(s, op);
  uint32_t offset = load<S>(s, linear);
  // linear was fixed before this load, so LDS through DS still reads its pointer by the old DS.
  // The segment word lies S bytes in, at linear+4 for a 32-bit offset.
  s.setSeg(op->sub, static_cast<uint16_t>(load<2>(s, linear + S)));
  setReg<S>(s, op->r0, offset);
  return op + 1;
}

// Reads From bytes and writes S. A source byte of 80h becomes FF80h in a word register when
// Signed, 0080h otherwise.
template <int S, int From, bool Signed, bool M>
const Op* moveExtended(CpuState& s, const Op* op) {
  uint32_t v;
  if (!readSecond<From, M>(s, op, v)) return limitFault(s, op);
  setReg<S>(s, op->r0, Signed ? static_cast<uint32_t>(signedOf<From>(v)) : v);
  return op + 1;
}

template <int S, int From, bool Signed>
constexpr std::array<Handler, 2> extensionsByPlace() {
  return {&moveExtended<S, From, Signed, false>, &moveExtended<S, From, Signed, true>};
}

// [signed][destination doubleword][source word][memory]
constexpr std::array<std::array<std::array<std::array<Handler, 2>, 2>, 2>, 2> extendHandlers = {
    {{{{extensionsByPlace<2, 1, false>(), extensionsByPlace<2, 2, false>()},
       {extensionsByPlace<4, 1, false>(), extensionsByPlace<4, 2, false>()}}},
     {{{extensionsByPlace<2, 1, true>(), extensionsByPlace<2, 2, true>()},
       {extensionsByPlace<4, 1, true>(), extensionsByPlace<4, 2, true>()}}}}};

// AL from [seg:(E)BX+AL].
const Op* translate(CpuState& s, const Op* op) {
  // The sum wraps by the address mask before the limit test: under a mask of FFFFh, BX=FFF0h and
  // AL=20h give offset 0010h. A wider mask can leave it past FFFFh, which faults.
  uint32_t offset = (s.r[3] + reg<1>(s, 0)) & op->amask;
  if (offset > 0xFFFF) return limitFault(s, op);
  setReg<1>(s, 0, load<1>(s, s.segBase[op->seg] + offset));
  return op + 1;
}

// Byte register 4 is AH. D5h keeps SF, ZF, AF, PF and CF, and bit 1 reads as set: ZF and CF alone
// give 43h. materialize comes first because the flags may still be pending in lazy form.
const Op* flagsIntoAh(CpuState& s, const Op* op) {
  setReg<1>(s, 4, (materialize(s) & 0xD5) | 0x02);
  return op + 1;
}

// The same five flags go back. OF, bit 11, is outside the mask and cannot come from AH.
const Op* ahIntoFlags(CpuState& s, const Op* op) {
  setFlags(s, 0xD5, reg<1>(s, 4));
  return op + 1;
}

// BOUND: exception 5 when the register is outside the signed pair in memory.
template <int S>
const Op* checkBounds(CpuState& s, const Op* op) {
  uint32_t linear;
  // Both bounds are checked as one access, the lower at linear and the upper S bytes on. The
  // bounds themselves are allowed: with the pair -2 and 5, FFFFh as a word is -1 and passes, while
  // 6 raises the exception.
  if (!address<2 * S>(s, op, linear)) return limitFault(s, op);
  int32_t v = signedOf<S>(reg<S>(s, op->r0));
  if (v < signedOf<S>(load<S>(s, linear)) || v > signedOf<S>(load<S>(s, linear + S))) return exception(s, op, 5);
  return op + 1;
}

// IN and OUT, from Ib or DX, a byte at a time.
template <int S, bool ByDx>
const Op* portIn(CpuState& s, const Op* op) {
  // The mask applies to the immediate alone, limiting it to ports 0 to FFh; DX gives the full 16
  // bits.
  uint16_t port = static_cast<uint16_t>(ByDx ? reg<2>(s, 2) : op->imm & 0xFF);
  setReg<S>(s, 0, portRead<S>(s, port));
  return op + 1;
}

// The low byte goes out first: AX=1234h sends 34h to port and 12h to port+1.
template <int S, bool ByDx>
const Op* portOut(CpuState& s, const Op* op) {
  uint16_t port = static_cast<uint16_t>(ByDx ? reg<2>(s, 2) : op->imm & 0xFF);
  portWrite<S>(s, port, reg<S>(s, 0));
  return op + 1;
}

template <bool Out, bool ByDx>
constexpr std::array<Handler, 3> portsBySize() {
  if constexpr (Out)
    return {&portOut<1, ByDx>, &portOut<2, ByDx>, &portOut<4, ByDx>};
  else
    return {&portIn<1, ByDx>, &portIn<2, ByDx>, &portIn<4, ByDx>};
}

// [out][by DX][size index]
constexpr std::array<std::array<std::array<Handler, 3>, 2>, 2> portHandlers = {
    {{portsBySize<false, false>(), portsBySize<false, true>()},
     {portsBySize<true, false>(), portsBySize<true, true>()}}};

constexpr auto exchangeHandlers = bySizeAndPlace<Exchange>();

// MOV with a segment register: CS cannot be loaded, and only six exist.
Handler bindSegmentMove(const Decoded& d) {
  if (d.kind[0] == Kind::seg) {
    // Null means that no handler fits the encoding. The range is tested here, once, so that the
    // handlers can index by register number without a test.
    if (d.op.r0 == segCs || d.op.r0 > 5) return nullptr;
    return d.kind[1] == Kind::mem ? moveToSegment<true> : moveToSegment<false>;
  }
  if (d.op.r1 > 5) return nullptr;
  return d.kind[0] == Kind::mem ? moveFromSegment<true> : moveFromSegment<false>;
}

}  // namespace

// Chooses the handler from the decoded form, so that size, place and signedness are not tested
// when the instruction runs. Forms that need memory, such as LEA, the far loads and BOUND, give
// null when the second operand is a register.
Handler bindMoves(const Decoded& d) {
  unsigned size = sizeIndex(d.size[0]);
  bool wide = d.opsize == 4;
  switch (d.row->exec) {
  case X::mov:
    // Must come before patternOf, which knows no segment kind and would treat one as a general
    // register.
    if (d.kind[0] == Kind::seg || d.kind[1] == Kind::seg) return bindSegmentMove(d);
    return moveHandlers[size][static_cast<int>(patternOf(d))];
  case X::lea:
    if (d.kind[1] != Kind::mem) return nullptr;
    return wide ? loadAddress<4> : loadAddress<2>;
  case X::xchg: return exchangeHandlers[size][d.kind[1] == Kind::mem];
  case X::nop: return noOperation;
  case X::loadFar:
    if (d.kind[1] != Kind::mem) return nullptr;
    return wide ? loadFarPointer<4> : loadFarPointer<2>;
  case X::movzx:
  // MOVSX of a byte in memory to a 32-bit register picks [1][1][0][1], moveExtended<4, 1, true,
  // true>.
  case X::movsx: return extendHandlers[d.row->exec == X::movsx][wide][d.row->sub == 2][d.kind[1] == Kind::mem];
  case X::xlat: return translate;
  case X::lahf: return flagsIntoAh;
  case X::sahf: return ahIntoFlags;
  case X::bound:
    if (d.kind[1] != Kind::mem) return nullptr;
    return wide ? checkBounds<4> : checkBounds<2>;
  case X::in: return portHandlers[0][d.kind[1] == Kind::other][sizeIndex(d.size[0])];
  // OUT has its port first and its data second, so the size comes from operand 1, not from operand
  // 0 as for IN.
  case X::out: return portHandlers[1][d.kind[0] == Kind::other][sizeIndex(d.size[1])];
  default: return nullptr;
  }
}

}  // namespace runner::cpu
