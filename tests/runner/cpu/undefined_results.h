// What the 80386 leaves undefined, so the comparison ignores it: flags per
// instruction (one table), and the few register results without a defined
// value.
#pragma once
#include <array>
#include <cstdint>

#include "tests/runner/cpu/engine.h"
#include "tests/runner/cpu/instruction_forms.h"

namespace cputest {

// The EFLAGS bits compared at all: the 80386's own (no AC, no ID, which
// unicorn lets POPFD set as a later processor does).
constexpr uint32_t comparedFlags = 0x00037FD7;

// The flags the instruction leaves undefined, given the registers it ran with.
uint32_t undefinedFlags(const Instruction& ins, const Registers& before);

// Per general register, the bits whose value after the instruction is undefined.
std::array<uint32_t, 8> undefinedRegisterBits(const Instruction& ins, const Registers& after);

}  // namespace cputest
