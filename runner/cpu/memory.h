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

private:
  friend class Processor;
  friend class CodeCache;
  friend struct CpuState;

  // What a store into a byte marked as decoded code must tell the cache.
  struct CodeObserver {
    virtual void codeWritten(uint32_t begin, uint32_t end) = 0;

  protected:
    ~CodeObserver() = default;
  };

  void noteStores(uint32_t address, size_t count);

  // A few bytes past the end, so an access that starts inside never needs
  // a second bound check.
  static constexpr uint32_t slack = 16;
  std::vector<uint8_t> bytes_;
  // Per byte: bit 0 decoded code, bit 1 write-watched, bit 2 read-watched,
  // bit 3 breakpoint. Stores test it with one load.
  std::vector<uint8_t> marks_;
  CodeObserver* observer_ = nullptr;
};

namespace mark {
constexpr uint8_t code = 1, writeWatch = 2, readWatch = 4, breakpoint = 8;
}  // namespace mark

}  // namespace runner::cpu
