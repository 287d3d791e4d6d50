// How handlers reach their operands: the shapes an instruction's first two
// operands take, and reads and writes of a register-or-memory operand.
#pragma once
#include <array>
#include <utility>

#include "runner/cpu/decoder.h"
#include "runner/cpu/flags.h"

namespace runner::cpu {

// Destination and source: register, memory, immediate.
enum class Pat : uint8_t { rr, rm, mr, ri, mi };

inline Pat patternOf(const Decoded& d) {
  bool dstMem = d.kind[0] == Kind::mem;
  switch (d.kind[1]) {
  case Kind::imm: return dstMem ? Pat::mi : Pat::ri;
  case Kind::mem: return Pat::rm;
  default: return dstMem ? Pat::mr : Pat::rr;
  }
}

inline unsigned sizeIndex(unsigned bytes) { return bytes == 1 ? 0 : bytes == 2 ? 1 : 2; }

// An access past offset FFFFh.
inline const Op* limitFault(CpuState& s, const Op* op) { return exception(s, op, limitVector(op->seg)); }

// The first operand (ModR/M's r/m, or r0); linear keeps where it is for the
// write back.
template <int S, bool M>
inline bool readFirst(CpuState& s, const Op* op, uint32_t& linear, uint32_t& v) {
  if constexpr (M) {
    if (!address<S>(s, op, linear)) return false;
    v = load<S>(s, linear);
  } else {
    v = reg<S>(s, op->r0);
  }
  return true;
}

template <int S, bool M>
inline void writeFirst(CpuState& s, const Op* op, uint32_t linear, uint32_t v) {
  if constexpr (M)
    store<S>(s, linear, v);
  else
    setReg<S>(s, op->r0, v);
}

// The r/m operand where it stands second (Gv,Ev forms): register r1 or memory.
template <int S, bool M>
inline bool readSecond(CpuState& s, const Op* op, uint32_t& v) {
  if constexpr (M) {
    uint32_t linear;
    if (!address<S>(s, op, linear)) return false;
    v = load<S>(s, linear);
  } else {
    v = reg<S>(s, op->r1);
  }
  return true;
}

// IN, OUT, INS and OUTS of S bytes: byte accesses at port, port+1, ...
template <int S>
inline uint32_t portRead(CpuState& s, uint16_t port) {
  uint32_t v = 0;
  for (int i = 0; i < S; ++i) v |= uint32_t{s.ports->in8(static_cast<uint16_t>(port + i))} << (8 * i);
  return v;
}

template <int S>
inline void portWrite(CpuState& s, uint16_t port, uint32_t v) {
  for (int i = 0; i < S; ++i) s.ports->out8(static_cast<uint16_t>(port + i), static_cast<uint8_t>(v >> (8 * i)));
}

// A table of a handler template over the three operand sizes and whether
// the r/m operand is memory: [size index][memory].
template <template <int, bool> class H>
constexpr std::array<std::array<Handler, 2>, 3> bySizeAndPlace() {
  return {{{&H<1, false>::run, &H<1, true>::run},
           {&H<2, false>::run, &H<2, true>::run},
           {&H<4, false>::run, &H<4, true>::run}}};
}

}  // namespace runner::cpu
