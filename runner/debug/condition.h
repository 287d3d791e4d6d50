// A breakpoint's condition, "NAME op number": a variable of the program
// (1 or 2 bytes) or a register (AX..DI, AL..DH) compared, unsigned as the
// language compares, with a number (decimal, or hexadecimal after $).
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "runner/debug/program_table.h"
#include "runner/machine/cpu.h"

namespace runner::debug {

// A byte or word variable's value, from the program's segment.
uint16_t valueOf(const Cpu& cpu, const Variable& v);

enum class CompareOp : uint8_t { equal, notEqual, less, greater, lessOrEqual, greaterOrEqual };

class Condition {
public:
  // The condition, or why text is none ("" in error when it parsed).
  static Condition parse(const std::string& text, const ProgramTable& table, std::string& error);
  bool holds(const Cpu& cpu) const;

private:
  struct RegisterPart {
    Reg reg;
    int shift;      // 0, or 8 for a high byte
    uint16_t mask;  // FFFFh, or FFh for a byte register
  };

  uint16_t value(const Cpu& cpu) const;

  std::variant<RegisterPart, Variable> operand_;
  CompareOp op_ = CompareOp::equal;
  uint16_t number_ = 0;
};

}  // namespace runner::debug
