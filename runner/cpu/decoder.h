// One instruction from its bytes: prefixes, the table row, ModR/M, SIB,
// displacement and immediates, into an Op whose handler the instruction
// groups choose.
#pragma once
#include <cstddef>

#include "runner/cpu/core.h"
#include "runner/cpu/instruction_table.h"

namespace runner::cpu {

// Where an operand lives once decoded.
enum class Kind : uint8_t { none, reg, mem, imm, seg, other };

struct Decoded {
  const Row* row = nullptr;  // null: an undefined opcode
  Op op{};
  uint16_t code = 0;
  uint8_t length = 0;
  uint8_t opsize = 2;
  bool addr32 = false;
  bool modrm = false;
  uint8_t mod = 0, regField = 0, rmField = 0;
  int8_t segOverride = -1;
  bool lock = false;
  bool complete = true;  // false: the bytes ran out, or past 15
  Kind kind[3] = {};
  uint8_t size[3] = {};  // bytes of each operand, 0 where it has none

  bool memory() const { return modrm && mod != 3; }
};

// Whether a decoded instruction ends its block: it may go elsewhere than
// the next instruction.
constexpr bool endsBlock(const Decoded& d) {
  if (!d.row || !d.complete) return true;
  switch (d.row->exec) {
  case X::unsupported:
  case X::jcc:
  case X::jmp:
  case X::call:
  case X::callInd:
  case X::jmpInd:
  case X::callFar:
  case X::jmpFar:
  case X::callFarInd:
  case X::jmpFarInd:
  case X::ret:
  case X::retf:
  case X::iret:
  case X::loop:
  case X::jcxz:
  case X::int3:
  case X::intn:
  case X::into:
  case X::hlt: return true;
  default: return false;
  }
}

// Decodes at most 15 of the available bytes.
Decoded decode(const uint8_t* bytes, size_t available);

// The handler of a decoded instruction; null where its operands make it
// undefined (a register where memory is required, say).
Handler bindHandler(const Decoded& d);

// A handler for a CMP and the Jcc after it (condition cc), in one call;
// null for other instructions.
Handler bindCompareAndJump(const Decoded& compare, unsigned cc);

// Each instruction group chooses among its own handlers.
Handler bindArithmetic(const Decoded& d);
Handler bindShifts(const Decoded& d);
Handler bindMoves(const Decoded& d);
Handler bindStack(const Decoded& d);
Handler bindStrings(const Decoded& d);
Handler bindControl(const Decoded& d);

// Handlers every group may need.
const Op* invalidOpcode(CpuState& s, const Op* op);
const Op* unsupportedInstruction(CpuState& s, const Op* op);

}  // namespace runner::cpu
