// The x86 engine in 16-bit real mode over 1 MB of memory (and what FFFF:FFFF
// reaches). A thin owner of the unicorn handle: registers, memory, hooks,
// and runs that end at a stop request, an instruction count or a fault.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runner/cpu_registers.h"

struct uc_struct;

namespace runner {

enum class Reg { ax, bx, cx, dx, si, di, bp, sp, cs, ip, ds, es, ss, flags };

class Cpu {
public:
  static constexpr uint32_t memorySize = 0x110000;

  // Called with the interrupt number for INT n and CPU exceptions; for an
  // INT the IP stands past the instruction, for a fault at it.
  using InterruptHandler = std::function<void(uint8_t)>;
  using PortInHandler = std::function<uint8_t(uint16_t)>;
  using PortOutHandler = std::function<void(uint16_t, uint8_t)>;

  Cpu();
  ~Cpu();
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  bool ready() const { return uc_ != nullptr; }
  void onInterrupt(InterruptHandler handler) { interrupt_ = std::move(handler); }
  void onPorts(PortInHandler in, PortOutHandler out) {
    portIn_ = std::move(in);
    portOut_ = std::move(out);
  }

  uint16_t get(Reg r) const;
  void set(Reg r, uint16_t value);
  Registers registers() const;
  void setRegisters(const Registers& r);
  void setCarry(bool on);
  void setZero(bool on);

  uint8_t peek(uint32_t address) const;
  uint16_t peekWord(uint32_t address) const { return peek(address) | peek(address + 1) << 8; }
  void poke(uint32_t address, uint8_t value);
  void pokeWord(uint32_t address, uint16_t value);
  void read(uint32_t address, void* bytes, size_t count) const;
  void write(uint32_t address, const void* bytes, size_t count);

  // Pushes a word on SS:SP.
  void push(uint16_t value);
  uint16_t pop();

  // Runs from CS:IP until stop() (from any thread), a hook's stop or a
  // fault; count 0: no instruction limit. Returns "" or the engine's error.
  std::string run(uint64_t count);
  void stop();

private:
  static void interruptHook(uc_struct*, uint32_t number, void* self);
  static uint32_t portInHook(uc_struct*, uint32_t port, int size, void* self);
  static void portOutHook(uc_struct*, uint32_t port, int size, uint32_t value, void* self);

  uc_struct* uc_ = nullptr;
  InterruptHandler interrupt_;
  PortInHandler portIn_;
  PortOutHandler portOut_;
};

}  // namespace runner
