// A fixed byte sequence of a code table (an opcode with its ModRM byte, say),
// kept as constexpr data and written through emit().
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace kc {

class CodeBytes {
public:
  constexpr CodeBytes() = default;
  constexpr CodeBytes(std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) bytes_[size_++] = byte;
  }
  constexpr operator std::span<const uint8_t>() const { return {bytes_.data(), size_}; }
  constexpr bool operator==(const CodeBytes&) const = default;

private:
  std::array<uint8_t, 4> bytes_{};
  uint8_t size_ = 0;
};

}  // namespace kc
