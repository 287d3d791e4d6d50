// Fixed byte sequences of the code tables, kept as constexpr data and
// written through emit(), so they count into codeCounter like any other code.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace kc {

// A short sequence: an opcode with its ModRM byte, say.
class CodeBytes {
 public:
  constexpr CodeBytes() = default;
  constexpr CodeBytes(std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) bytes_[size_++] = byte;
  }
  constexpr std::span<const uint8_t> span() const { return {bytes_.data(), size_}; }

 private:
  std::array<uint8_t, 4> bytes_{};
  uint8_t size_ = 0;
};

void emitBytes(std::span<const uint8_t> bytes);
inline void emitBytes(const CodeBytes& bytes) { emitBytes(bytes.span()); }

}  // namespace kc
