#include "runner/cpu/memory.h"

#include <algorithm>
#include <cstring>

namespace runner::cpu {

// Reads past the end give FFh, as an empty bus does; writes there are lost.
Memory::Memory() : bytes_(size + slack, 0), marks_(size + slack, 0) { std::memset(bytes_.data() + size, 0xFF, slack); }

uint8_t Memory::read8(uint32_t address) const { return address < size ? bytes_[address] : 0xFF; }

uint16_t Memory::read16(uint32_t address) const {
  return static_cast<uint16_t>(read8(address) | read8(address + 1) << 8);
}

void Memory::write8(uint32_t address, uint8_t value) { write(address, &value, 1); }

void Memory::write16(uint32_t address, uint16_t value) {
  const uint8_t pair[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  write(address, pair, 2);
}

void Memory::read(uint32_t address, void* bytes, size_t count) const {
  auto* out = static_cast<uint8_t*>(bytes);
  size_t inside = address < size ? std::min<size_t>(count, size - address) : 0;
  if (inside) std::memcpy(out, bytes_.data() + address, inside);
  std::memset(out + inside, 0xFF, count - inside);
}

void Memory::write(uint32_t address, const void* bytes, size_t count) {
  // An empty program's bytes may be a null pointer, which memcpy may not take.
  if (address >= size || count == 0) return;
  if (count > size - address) count = size - address;
  std::memcpy(bytes_.data() + address, bytes, count);
  noteStores(address, count);
}

// Decoded instructions over [address, address+count) are dropped.
void Memory::noteStores(uint32_t address, size_t count) {
  if (!observer_) return;
  for (size_t i = 0; i < count; ++i) {
    if (marks_[address + i] & mark::code) {
      observer_->codeWritten(address, static_cast<uint32_t>(address + count));
      return;
    }
  }
}

}  // namespace runner::cpu
