// The registers and memory as the services see them: 16-bit registers by
// name, bytes and words at linear addresses, the stack. A thin view of the
// machine's processor and memory; nothing here runs instructions.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runner/cpu/memory.h"
#include "runner/cpu/processor.h"
#include "runner/machine/registers.h"

namespace runner {

enum class Reg { ax, bx, cx, dx, si, di, bp, sp, cs, ip, ds, es, ss, flags };

class Cpu {
public:
  static constexpr uint32_t memorySize = cpu::Memory::size;

  Cpu(cpu::Processor& processor, cpu::Memory& memory) : processor_(processor), memory_(memory) {}
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  uint16_t get(Reg r) const;
  void set(Reg r, uint16_t value);
  Registers registers() const;
  void setRegisters(const Registers& r);
  void setCarry(bool on);
  void setZero(bool on);

  uint8_t peek(uint32_t address) const { return memory_.read8(address); }
  uint16_t peekWord(uint32_t address) const { return peek(address) | peek(address + 1) << 8; }
  void poke(uint32_t address, uint8_t value) { memory_.write8(address, value); }
  void pokeWord(uint32_t address, uint16_t value);
  void read(uint32_t address, void* bytes, size_t count) const;
  void write(uint32_t address, const void* bytes, size_t count);

  // Pushes a word on SS:SP.
  void push(uint16_t value);
  uint16_t pop();

private:
  cpu::Processor& processor_;
  cpu::Memory& memory_;
};

}  // namespace runner
