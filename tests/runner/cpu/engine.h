// One face for the two machines the differential tests compare: our
// processor and the unicorn oracle. Registers, memory and how a run ended,
// in terms both can state.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace cputest {

struct Registers {
  std::array<uint32_t, 8> gpr{};  // eax ecx edx ebx esp ebp esi edi
  std::array<uint16_t, 6> seg{};  // es cs ss ds fs gs
  uint32_t eip = 0;               // above FFFFh only where a 32-bit jump took the oracle there
  uint32_t flags = 0x0002;
  bool operator==(const Registers&) const = default;
};

// How a run ended: ran out its count, or stopped at something the machine
// must serve. Interrupts and exceptions share one kind, told apart by IP.
struct Outcome {
  enum class Kind : uint8_t { ran, interrupt, halted, unsupported, fault };
  Kind kind = Kind::ran;
  uint8_t vector = 0;  // interrupt: INT n or exception number
  bool operator==(const Outcome&) const = default;
};

class Engine {
public:
  virtual ~Engine() = default;
  virtual void write(uint32_t address, const void* bytes, size_t count) = 0;
  virtual void read(uint32_t address, void* bytes, size_t count) = 0;
  virtual Registers registers() = 0;
  virtual void setRegisters(const Registers& r) = 0;
  // At most count instructions from CS:IP.
  virtual Outcome run(uint32_t count) = 0;
  // One instruction: until CS:IP moves or a stop, at most `rounds` rounds
  // of one that stays where it is (a REP string instruction, a jump to itself).
  virtual Outcome step(int rounds) = 0;
};

constexpr uint32_t memorySize = 0x110000;

}  // namespace cputest
