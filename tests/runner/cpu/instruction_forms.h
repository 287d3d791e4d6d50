// Random instructions of every form the processor offers: the opcode, then
// prefixes, ModRM (with SIB under 67h), displacements and immediates drawn
// at random within what the opcode allows, with what the comparison needs
// to know about the instruction recorded beside its bytes.
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <span>

namespace cputest {

using Random = std::mt19937_64;

// A number below `below`.
inline uint32_t draw(Random& random, uint32_t below) { return static_cast<uint32_t>(random() % below); }

struct Instruction {
  std::array<uint8_t, 16> bytes{};
  uint8_t length = 0;
  uint16_t opcode = 0;  // the byte after the prefixes, or 0F00h + the second byte
  int8_t reg = -1;      // the ModRM reg field; -1 without ModRM
  uint8_t modrm = 0;
  bool operand32 = false, address32 = false, repeated = false;
  uint8_t immediate8 = 0;  // the first immediate byte (shift counts)
};

// Which instructions a draw may give.
enum class FormSet : uint8_t {
  everything,    // every form the processor offers
  straightLine,  // no control transfer, no REP, nothing that loads flags: for streams
};

// One instruction of the set, drawn at random.
Instruction randomInstruction(Random& random, FormSet set);

// One instruction of the given opcode (see Instruction::opcode), the rest at random.
Instruction randomInstructionOf(Random& random, uint16_t opcode);

// Every opcode the processor offers, one-byte and 0F ones.
std::span<const uint16_t> offeredOpcodes();

}  // namespace cputest
