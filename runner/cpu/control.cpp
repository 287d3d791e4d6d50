// Jumps, calls and returns, near and far; LOOP and JCXZ; INT, INTO, IRET;
// HLT. Each ends its block.
#include "runner/cpu/jumps.h"
#include "runner/cpu/operands.h"

namespace runner::cpu {

namespace {

// Makes the condition a template argument, since a Handler takes only the state and the
// instruction. Each condition so becomes a function of its own that passes CC on to the shared
// jumpIf.
template <unsigned CC>
const Op* jumpIf(CpuState& s, const Op* op) {
  return jumpIf(s, op, CC);
}

// Expands the indexes 0 to 15 into a table whose entry n is jumpIf<n>.
template <size_t... I>
constexpr std::array<Handler, 16> conditionalJumps(std::index_sequence<I...>) {
  return {&jumpIf<I>...};
}

// Indexed by the row's sub in bindControl, which must therefore stay within 0-15 for a Jcc.
constexpr auto jccHandlers = conditionalJumps(std::make_index_sequence<16>());

const Op* jumpRelative(CpuState& s, const Op* op) { return jumpNear(s, op, relativeTarget(s, op)); }

// Pushes the return address of a near call and jumps.
template <int S>
const Op* callTo(CpuState& s, const Op* op, uint32_t target) {
  // A 16-bit call wraps its target within the segment, where a 32-bit one faults: target 10005h
  // becomes 0005h for S = 2 but raises exception 13 for S = 4.
  if (S == 2) target &= 0xFFFF;
  // Tested before the push, so that a bad target faults with SP and the stack untouched.
  if (target > 0xFFFF) return exception(s, op, 13);
  // A failing push changes neither memory nor SP, so nothing has to be put back here.
  if (!push<S>(s, nextIp(s, op))) return exception(s, op, 12);
  return jumpTo(s, op, static_cast<uint16_t>(target));
}

template <int S>
const Op* callRelative(CpuState& s, const Op* op) {
  return callTo<S>(s, op, relativeTarget(s, op));
}

// The target of CALL or JMP through a register or memory.
template <int S, bool M>
bool indirectTarget(CpuState& s, const Op* op, uint32_t& target) {
  uint32_t linear;
  return readFirst<S, M>(s, op, linear, target);
}

// A struct with a static run, because bySizeAndPlace takes a class template as its argument and a
// function template cannot be passed that way.
template <int S, bool M>
struct CallIndirect {
  static const Op* run(CpuState& s, const Op* op) {
    uint32_t target;
    if (!indirectTarget<S, M>(s, op, target)) return limitFault(s, op);
    return callTo<S>(s, op, target);
  }
};

template <int S, bool M>
struct JumpIndirect {
  static const Op* run(CpuState& s, const Op* op) {
    uint32_t target;
    if (!indirectTarget<S, M>(s, op, target)) return limitFault(s, op);
    return jumpNear(s, op, target);
  }
};

// CS:IP for a far transfer.
inline const Op* jumpFarTo(CpuState& s, const Op* op, uint16_t cs, uint32_t ip) {
  // Has to come before setSeg: the fault must report the instruction under the CS it was fetched
  // from.
  if (ip > 0xFFFF) return exception(s, op, 13);
  s.setSeg(segCs, cs);
  return jumpTo(s, op, static_cast<uint16_t>(ip));
}

// Pushes CS and the return IP, then goes to cs:ip; a fault leaves the
// stack as it was.
template <int S>
const Op* callFarTo(CpuState& s, const Op* op, uint16_t cs, uint32_t ip) {
  if (ip > 0xFFFF) return exception(s, op, 13);
  // The first push can succeed and the second fail. With S = 2 and SP = 3, CS goes to offset 1,
  // then the IP would need offset FFFFh and is refused, so SP has to return to 3.
  uint32_t sp = s.r[regSp];
  // CS goes first so that the IP ends up on top, the order in which returnFar pops them.
  if (!push<S>(s, s.sreg[segCs]) || !push<S>(s, nextIp(s, op))) {
    s.r[regSp] = sp;
    return exception(s, op, 12);
  }
  return jumpFarTo(s, op, cs, ip);
}

template <int S>
const Op* callFarDirect(CpuState& s, const Op* op) {
  return callFarTo<S>(s, op, op->imm2, op->imm);
}

template <int S>
const Op* jumpFarDirect(CpuState& s, const Op* op) {
  return jumpFarTo(s, op, op->imm2, op->imm);
}

// The far pointer in memory: offset, then segment.
template <int S>
bool farPointer(CpuState& s, const Op* op, uint16_t& cs, uint32_t& ip) {
  uint32_t linear;
  // The limit is checked for the whole pointer at once, S bytes of offset and 2 of segment, so
  // neither load below can pass FFFFh. For S = 4 the last offset allowed is FFFAh.
  if (!address<S + 2>(s, op, linear)) return false;
  ip = load<S>(s, linear);
  cs = static_cast<uint16_t>(load<2>(s, linear + S));
  return true;
}

template <int S>
const Op* callFarIndirect(CpuState& s, const Op* op) {
  uint16_t cs;
  uint32_t ip;
  if (!farPointer<S>(s, op, cs, ip)) return limitFault(s, op);
  return callFarTo<S>(s, op, cs, ip);
}

template <int S>
const Op* jumpFarIndirect(CpuState& s, const Op* op) {
  uint16_t cs;
  uint32_t ip;
  if (!farPointer<S>(s, op, cs, ip)) return limitFault(s, op);
  return jumpFarTo(s, op, cs, ip);
}

// RET and RET imm16.
template <int S>
const Op* returnNear(CpuState& s, const Op* op) {
  uint32_t sp = s.r[regSp], ip;
  if (!pop<S>(s, ip)) return exception(s, op, 12);
  // Possible only for S = 4, as a 2-byte pop yields at most FFFFh. The pop has already moved SP,
  // hence the restore.
  if (ip > 0xFFFF) {
    s.r[regSp] = sp;
    return exception(s, op, 13);
  }
  // Releases the caller's arguments above the return address. The sum wraps at 16 bits and the
  // upper half of ESP is kept: FFFEh + 4 gives 0002h.
  setReg<2>(s, regSp, s.r[regSp] + op->imm);
  return jumpTo(s, op, static_cast<uint16_t>(ip));
}

// Pops IP and CS (and for IRET the flags), all or nothing.
template <int S, bool Flags>
const Op* returnFar(CpuState& s, const Op* op) {
  uint32_t sp = s.r[regSp], ip, cs, flags = 0;
  // The pops run in stack order and stop at the first failure. They fill locals only, so restoring
  // SP undoes them all.
  if (!pop<S>(s, ip) || !pop<S>(s, cs) || (Flags && !pop<S>(s, flags))) {
    s.r[regSp] = sp;
    return exception(s, op, 12);
  }
  if (ip > 0xFFFF) {
    s.r[regSp] = sp;
    return exception(s, op, 13);
  }
  // Flags and CS change only from here on, when no fault can follow. IRET has no argument bytes to
  // release, so the immediate is added for RETF alone.
  if (Flags)
    setFlags(s, writableFlags, flags);
  else
    setReg<2>(s, regSp, s.r[regSp] + op->imm);
  s.setSeg(segCs, static_cast<uint16_t>(cs));
  return jumpTo(s, op, static_cast<uint16_t>(ip));
}

// LOOPNE, LOOPE, LOOP (sub 0-2) count (E)CX as the address size says; a
// target past FFFFh faults with the count not yet taken.
template <bool A32>
const Op* loopHandler(CpuState& s, const Op* op) {
  // The count is tested after the decrement, so CX = 0 wraps to FFFFh and the loop runs 65536
  // times.
  uint32_t count = A32 ? s.r[1] - 1 : (s.r[1] - 1) & 0xFFFF;
  bool taken = count != 0;
  // Condition 4 is "equal", that is ZF set: sub 0 goes on while it is clear, sub 1 while it is
  // set, and sub 2 ignores it.
  if (taken && op->sub < 2) taken = condition(s, 4) == (op->sub == 1);
  uint32_t target = relativeTarget(s, op) & (op->opsize == 2 ? 0xFFFF : 0xFFFFFFFFu);
  if (taken && target > 0xFFFF) return exception(s, op, 13);
  // With 16-bit addressing only CX is written and the upper half of ECX survives. The arithmetic
  // flags are left alone, unlike with DEC.
  if constexpr (A32)
    s.r[1] = count;
  else
    setReg<2>(s, 1, count);
  return jumpTo(s, op, taken ? static_cast<uint16_t>(target) : nextIp(s, op));
}

template <bool A32>
const Op* jumpIfCountZero(CpuState& s, const Op* op) {
  // The register is only tested, never decremented, and its width follows the address size as in
  // loopHandler.
  uint32_t count = A32 ? s.r[1] : reg<2>(s, 1);
  return count == 0 ? jumpRelative(s, op) : jumpTo(s, op, nextIp(s, op));
}

// Nothing is pushed and no vector is fetched here: the stop carries the number, and IP already
// points past the instruction, where the interrupt will return.
const Op* interrupt3(CpuState& s, const Op* op) { return stopAfter(s, op, Stop::Kind::softwareInterrupt, 3); }

const Op* interruptN(CpuState& s, const Op* op) {
  return stopAfter(s, op, Stop::Kind::softwareInterrupt, static_cast<uint8_t>(op->imm));
}

const Op* interruptOnOverflow(CpuState& s, const Op* op) {
  // Overflow may still be pending in the lazy flags, so it is asked of materialize and not read
  // from eflags.
  if (materialize(s) & flag::overflow) return stopAfter(s, op, Stop::Kind::softwareInterrupt, 4);
  return jumpTo(s, op, nextIp(s, op));
}

const Op* halt(CpuState& s, const Op* op) { return stopAfter(s, op, Stop::Kind::halted, 0); }

// Both tables are indexed by operand size, then by 0 for a register or 1 for memory.
constexpr auto callIndirectHandlers = bySizeAndPlace<CallIndirect>();
constexpr auto jumpIndirectHandlers = bySizeAndPlace<JumpIndirect>();

}  // namespace

// Needs a non-null row, which bindHandler has checked. Null means there is no such instruction,
// and decodeInto then puts invalidOpcode in its place.
Handler bindControl(const Decoded& d) {
  bool wide = d.opsize == 4, mem = d.kind[0] == Kind::mem;
  unsigned size = sizeIndex(d.opsize);
  switch (d.row->exec) {
  case X::jcc: return jccHandlers[d.row->sub];
  case X::jmp: return jumpRelative;
  case X::call: return wide ? callRelative<4> : callRelative<2>;
  case X::callInd: return callIndirectHandlers[size][mem];
  case X::jmpInd: return jumpIndirectHandlers[size][mem];
  case X::callFar: return wide ? callFarDirect<4> : callFarDirect<2>;
  case X::jmpFar: return wide ? jumpFarDirect<4> : jumpFarDirect<2>;
  case X::callFarInd:
    // A far pointer cannot come from a register: placeOf gives such a form Kind::other, which ends
    // here as an invalid opcode.
    if (!mem) return nullptr;
    return wide ? callFarIndirect<4> : callFarIndirect<2>;
  case X::jmpFarInd:
    if (!mem) return nullptr;
    return wide ? jumpFarIndirect<4> : jumpFarIndirect<2>;
  case X::ret: return wide ? returnNear<4> : returnNear<2>;
  case X::retf: return wide ? returnFar<4, false> : returnFar<2, false>;
  case X::iret: return wide ? returnFar<4, true> : returnFar<2, true>;
  // The address size, not the operand size, chooses between CX and ECX here and for JCXZ.
  case X::loop: return d.addr32 ? loopHandler<true> : loopHandler<false>;
  case X::jcxz: return d.addr32 ? jumpIfCountZero<true> : jumpIfCountZero<false>;
  case X::int3: return interrupt3;
  case X::intn: return interruptN;
  case X::into: return interruptOnOverflow;
  case X::hlt: return halt;
  default: return nullptr;
  }
}

}  // namespace runner::cpu
