// The machine's memory as the processor sees it: 1 MB and what FFFF:FFFF
// reaches, owned by the machine. The processor reads and writes it
// directly; everyone else goes through read/write, so that instructions
// decoded from bytes that change are decoded again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runner::cpu {

class Memory {
public:
  static constexpr uint32_t size = 0x110000;

  Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  uint8_t read8(uint32_t address) const;
  uint16_t read16(uint32_t address) const;
  void write8(uint32_t address, uint8_t value);
  void write16(uint32_t address, uint16_t value);
  // Clipped at the end of memory.
  void read(uint32_t address, void* bytes, size_t count) const;
  void write(uint32_t address, const void* bytes, size_t count);

  // (The processor's own fast paths and the decode cache's bookkeeping are
  // private to the cpu/ layer.)
};

}  // namespace runner::cpu
