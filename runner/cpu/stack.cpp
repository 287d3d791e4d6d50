// PUSH and POP of every operand, PUSHA/POPA, PUSHF/POPF, ENTER/LEAVE.
#include "runner/cpu/operands.h"

namespace runner::cpu {

namespace {

// A fault on the stack: exception 12.
const Op* stackFault(CpuState& s, const Op* op) { return exception(s, op, 12); }

enum class Source : uint8_t { reg, seg, mem, imm };

// PUSH SP pushes SP as it was before the push.
template <int S, Source From>
const Op* pushHandler(CpuState& s, const Op* op) {
  uint32_t v;
  if constexpr (From == Source::reg) {
    v = reg<S>(s, op->r0);
  } else if constexpr (From == Source::seg) {
    v = s.sreg[op->r0];
  } else if constexpr (From == Source::mem) {
    uint32_t linear;
    if (!address<S>(s, op, linear)) return limitFault(s, op);
    v = load<S>(s, linear);
  } else {
    v = op->imm;
  }
  if (!push<S>(s, v)) return stackFault(s, op);
  return op + 1;
}

// POP r/m: a memory operand's address is taken with SP already past the value.
template <int S, Source To>
const Op* popHandler(CpuState& s, const Op* op) {
  uint32_t v, sp = s.r[regSp];
  if (!pop<S>(s, v)) return stackFault(s, op);
  if constexpr (To == Source::reg) {
    setReg<S>(s, op->r0, v);
  } else if constexpr (To == Source::seg) {
    s.setSeg(op->r0, static_cast<uint16_t>(v));
  } else {
    uint32_t linear;
    if (!address<S>(s, op, linear)) {
      s.r[regSp] = sp;
      return limitFault(s, op);
    }
    store<S>(s, linear, v);
  }
  return op + 1;
}

template <int S>
constexpr std::array<Handler, 4> pushesOfSize() {
  return {&pushHandler<S, Source::reg>, &pushHandler<S, Source::seg>, &pushHandler<S, Source::mem>,
          &pushHandler<S, Source::imm>};
}

template <int S>
constexpr std::array<Handler, 3> popsOfSize() {
  return {&popHandler<S, Source::reg>, &popHandler<S, Source::seg>, &popHandler<S, Source::mem>};
}

// [doubleword][source]
constexpr std::array<std::array<Handler, 4>, 2> pushHandlers = {pushesOfSize<2>(), pushesOfSize<4>()};
constexpr std::array<std::array<Handler, 3>, 2> popHandlers = {popsOfSize<2>(), popsOfSize<4>()};

// Whether count values of S bytes fit on the stack from SP, downwards for
// pushes, upwards for pops, none of them across offset FFFFh.
template <int S>
bool stackFits(const CpuState& s, unsigned count, bool down) {
  for (unsigned i = 0; i < count; ++i) {
    uint16_t at = static_cast<uint16_t>(down ? s.r[regSp] - (i + 1) * S : s.r[regSp] + i * S);
    if (at > 0x10000u - S) return false;
  }
  return true;
}

// PUSHA and POPA check the whole frame first, so that a fault changes nothing.
template <int S>
const Op* pushAll(CpuState& s, const Op* op) {
  if (!stackFits<S>(s, 8, true)) return stackFault(s, op);
  uint32_t sp = s.r[regSp];
  for (unsigned n = 0; n < 8; ++n) push<S>(s, n == regSp ? sp : reg<S>(s, n));
  return op + 1;
}

// POPA skips the saved SP.
template <int S>
const Op* popAll(CpuState& s, const Op* op) {
  if (!stackFits<S>(s, 8, false)) return stackFault(s, op);
  uint32_t v = 0;
  for (int n = 7; n >= 0; --n) {
    pop<S>(s, v);
    if (n != regSp) setReg<S>(s, n, v);
  }
  return op + 1;
}

// VM and RF never show in a pushed EFLAGS.
template <int S>
const Op* pushFlags(CpuState& s, const Op* op) {
  if (!push<S>(s, materialize(s) & 0x00FCFFFFu)) return stackFault(s, op);
  return op + 1;
}

template <int S>
const Op* popFlags(CpuState& s, const Op* op) {
  uint32_t v;
  if (!pop<S>(s, v)) return stackFault(s, op);
  setFlags(s, writableFlags, v);
  return op + 1;
}

// ENTER: a frame of imm bytes, with imm2 (mod 32) levels of display.
template <int S>
const Op* enterFrame(CpuState& s, const Op* op) {
  uint32_t sp = s.r[regSp], bp = s.r[regBp];
  unsigned level = op->imm2 & 31;
  bool ok = push<S>(s, reg<S>(s, regBp));
  // The stack is 16-bit: BP gets SP, but a doubleword push of the frame
  // takes ESP whole.
  uint32_t frame = S == 4 ? s.r[regSp] : reg<2>(s, regSp);
  for (unsigned i = 1; ok && i < level; ++i) {
    setReg<2>(s, regBp, reg<2>(s, regBp) - S);
    uint32_t offset = reg<2>(s, regBp);
    ok = offset <= 0x10000u - S && push<S>(s, load<S>(s, s.segBase[segSs] + offset));
  }
  if (ok && level > 0) ok = push<S>(s, frame);
  if (!ok) {
    s.r[regSp] = sp;
    s.r[regBp] = bp;
    return stackFault(s, op);
  }
  setReg<2>(s, regBp, frame);
  setReg<2>(s, regSp, reg<2>(s, regSp) - (op->imm & 0xFFFF));
  return op + 1;
}

template <int S>
const Op* leaveFrame(CpuState& s, const Op* op) {
  uint32_t sp = s.r[regSp], v;
  setReg<2>(s, regSp, reg<2>(s, regBp));
  if (!pop<S>(s, v)) {
    s.r[regSp] = sp;
    return stackFault(s, op);
  }
  setReg<S>(s, regBp, v);
  return op + 1;
}

Source sourceOf(Kind k) {
  switch (k) {
  case Kind::seg: return Source::seg;
  case Kind::mem: return Source::mem;
  case Kind::imm: return Source::imm;
  default: return Source::reg;
  }
}

}  // namespace

Handler bindStack(const Decoded& d) {
  bool wide = d.opsize == 4;
  switch (d.row->exec) {
  case X::push: return pushHandlers[wide][static_cast<int>(sourceOf(d.kind[0]))];
  case X::pop: return popHandlers[wide][static_cast<int>(sourceOf(d.kind[0]))];
  case X::pusha: return wide ? pushAll<4> : pushAll<2>;
  case X::popa: return wide ? popAll<4> : popAll<2>;
  case X::pushf: return wide ? pushFlags<4> : pushFlags<2>;
  case X::popf: return wide ? popFlags<4> : popFlags<2>;
  case X::enter: return wide ? enterFrame<4> : enterFrame<2>;
  case X::leave: return wide ? leaveFrame<4> : leaveFrame<2>;
  default: return nullptr;
  }
}

}  // namespace runner::cpu
