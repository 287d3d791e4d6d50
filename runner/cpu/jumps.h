// Near jumps as Jcc and the handlers fused with it take them.
#pragma once
#include "runner/cpu/flags.h"

namespace runner::cpu {

// A 32-bit operand size may take IP past FFFFh: exception 13 there.
inline const Op* jumpNear(CpuState& s, const Op* op, uint32_t target) {
  if (op->opsize == 2) target &= 0xFFFF;
  if (target > 0xFFFF) return exception(s, op, 13);
  return jumpTo(s, op, static_cast<uint16_t>(target));
}

inline uint32_t relativeTarget(const CpuState& s, const Op* op) { return nextIp(s, op) + op->imm; }

// The Jcc at op, its condition cc; inlined so that a constant cc picks its
// test at compile time.
[[gnu::always_inline]] inline const Op* jumpIf(CpuState& s, const Op* op, unsigned cc) {
  if (condition(s, cc)) return jumpNear(s, op, relativeTarget(s, op));
  return jumpTo(s, op, nextIp(s, op));
}

}  // namespace runner::cpu
