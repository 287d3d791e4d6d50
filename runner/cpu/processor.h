// An 80386 in real mode, integer instructions only, over the machine's
// memory and port bus. It serves nothing itself: INT n, exceptions, HLT,
// breakpoints, watches and the end of a budget come back as a Stop for the
// machine to act on, and the next run goes on from there.
#pragma once
#include <atomic>
#include <cstdint>

#include "runner/cpu/memory.h"

namespace runner::cpu {

// The general registers in the order of their encoding.
enum class Gpr : uint8_t { eax, ecx, edx, ebx, esp, ebp, esi, edi };
// The segment registers in the order of their encoding.
enum class Seg : uint8_t { es, cs, ss, ds, fs, gs };

namespace flag {
constexpr uint32_t carry = 0x0001, parity = 0x0004, adjust = 0x0010, zero = 0x0040, sign = 0x0080;
constexpr uint32_t trap = 0x0100, interrupt = 0x0200, direction = 0x0400, overflow = 0x0800;
}  // namespace flag

// IN and OUT. Word and doubleword accesses are made of byte accesses at
// port, port+1, ... unless a bus answers them itself.
class PortBus {
public:
  virtual ~PortBus() = default;
  virtual uint8_t in8(uint16_t port) = 0;
  virtual void out8(uint16_t port, uint8_t value) = 0;
};

struct Stop {
  enum class Kind : uint8_t {
    softwareInterrupt,  // INT n, INT3, INTO taken: vector; CS:IP stands past the instruction
    exception,          // vector 0 (divide), 6 (invalid opcode), 13 (offset past FFFFh) ...; CS:IP at the instruction
    unsupported,        // x87 or protected mode: CS:IP at the instruction
    halted,             // HLT: CS:IP past it
    budgetSpent,        // the budget of instructions ran out
    breakpoint,         // CS:IP reached a breakpoint's linear address; nothing of it ran
    watch,              // an instruction touched a watched range: address; it has completed
    stopRequested,      // requestStop() was called
  };
  Kind kind = Kind::budgetSpent;
  uint8_t vector = 0;    // softwareInterrupt, exception
  uint32_t address = 0;  // watch: the linear address touched
};

enum class WatchKind : uint8_t { reads = 1, writes = 2, both = 3 };

class Processor {
public:
  Processor(Memory& memory, PortBus& ports);
  ~Processor();
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  uint32_t gpr(Gpr r) const;
  void setGpr(Gpr r, uint32_t value);
  uint16_t seg(Seg r) const;
  void setSeg(Seg r, uint16_t value);
  uint16_t ip() const;
  void setIp(uint16_t value);
  uint32_t flags() const;  // EFLAGS, with the lazy arithmetic flags worked out
  void setFlags(uint32_t value);

  // Runs at most budget instructions from CS:IP and says why it stopped.
  Stop run(uint64_t budget);
  // One instruction (a breakpoint at CS:IP does not stop it).
  Stop step();
  // Instructions completed since construction.
  uint64_t retired() const;

  void setBreakpoint(uint32_t linear, bool on);
  void clearBreakpoints();
  // A watch over [begin, end) of linear addresses; returns its number.
  int addWatch(uint32_t begin, uint32_t end, WatchKind kind);
  void removeWatch(int number);

  // Safe from a signal handler: the run stops at the next block.
  void requestStop();

private:
  struct State;
  State* state_;
};

}  // namespace runner::cpu
