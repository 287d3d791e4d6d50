// The ports of a PC's own chips that programs read for timing and state:
// the timer's counters (40h-43h), the speaker and refresh bits (61h), the
// CMOS clock (70h/71h), the interrupt mask (21h), the CRT controller's
// registers (3D4h/3D5h) and the palette (3C7h-3C9h).
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "runner/machine/cpu.h"
#include "runner/machine/host.h"

namespace runner {

class PcPorts {
public:
  PcPorts(const Cpu& cpu, Clock& clock) : cpu_(cpu), clock_(clock) {}

  // The value of a port these chips answer; nothing for any other port.
  std::optional<uint8_t> in(uint16_t port);
  // True when the port is one of these chips' (the value is kept).
  bool out(uint16_t port, uint8_t value);

private:
  uint16_t timerCount(int channel) const;
  uint8_t readTimer(int channel);
  void writeTimer(int channel, uint8_t value);
  void controlTimer(uint8_t value);
  uint8_t speaker();
  uint8_t cmos();
  uint8_t crtc() const;
  void pointPalette(uint8_t entry, bool reading);
  uint8_t readPalette();
  void writePalette(uint8_t value);

  const Cpu& cpu_;
  Clock& clock_;
  std::array<uint32_t, 3> reload_{0x10000, 0x10000, 0x10000};  // divisors; 0 written means 65536
  std::array<std::optional<uint16_t>, 3> latched_{};
  std::array<bool, 3> highByteNext_{};  // the low/high flip-flop of reads and writes
  uint8_t speakerBits_ = 0;             // the low bits last written to 61h
  bool refresh_ = false;
  uint8_t interruptMask_ = 0xB8;
  uint8_t cmosIndex_ = 0;
  std::array<uint8_t, 128> cmosRam_{};
  uint8_t crtcIndex_ = 0;
  std::array<uint8_t, 32> crtcRegisters_{};
  std::array<uint8_t, 768> palette_{};
  unsigned readPosition_ = 0, writePosition_ = 0;  // entry * 3 + colour
  bool dacReading_ = false;
};

}  // namespace runner
