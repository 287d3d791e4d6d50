// What IN reads on both machines: a byte fixed by the port, so the two
// answer alike without a device behind them.
#pragma once
#include <cstdint>

namespace cputest {

inline uint8_t portByte(uint16_t port) { return static_cast<uint8_t>(port * 0x9Du ^ port >> 8 ^ 0x5A); }

}  // namespace cputest
