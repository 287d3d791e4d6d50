#include "runner/machine/pc_ports.h"

#include <ctime>

#include "runner/machine/memory_map.h"

namespace runner {

namespace {

constexpr uint64_t timerHertz = 1'193'182;
constexpr uint8_t refreshBit = 0x10, timer2OutputBit = 0x20;
constexpr uint8_t cmosStatusA = 0x26;  // no update in progress, the usual divider and rate
constexpr uint8_t cmosStatusB = 0x02;  // 24-hour clock in BCD
constexpr uint8_t cmosStatusD = 0x80;  // the battery is good

uint8_t bcd(int value) { return static_cast<uint8_t>(value / 10 % 10 << 4 | value % 10); }
uint8_t low(uint16_t v) { return static_cast<uint8_t>(v); }
uint8_t high(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

}  // namespace

std::optional<uint8_t> PcPorts::in(uint16_t port) {
  switch (port) {
  case 0x40:
  case 0x41:
  case 0x42: return readTimer(port - 0x40);
  case 0x21: return interruptMask_;
  case 0x61: return speaker();
  case 0x71: return cmos();
  case 0x3D4: return crtcIndex_;
  case 0x3D5: return crtc();
  case 0x3C7: return dacReading_ ? 3 : 0;
  case 0x3C8: return static_cast<uint8_t>(writePosition_ / 3);
  case 0x3C9: return readPalette();
  default: return std::nullopt;
  }
}

bool PcPorts::out(uint16_t port, uint8_t value) {
  switch (port) {
  case 0x40:
  case 0x41:
  case 0x42: writeTimer(port - 0x40, value); return true;
  case 0x43: controlTimer(value); return true;
  case 0x21: interruptMask_ = value; return true;
  case 0x61: speakerBits_ = value & 0x0F; return true;
  case 0x70: cmosIndex_ = value & 0x7F; return true;
  case 0x71: cmosRam_[cmosIndex_] = value; return true;  // the clock's own registers keep the host's time
  case 0x3D4: crtcIndex_ = value & 0x1F; return true;
  case 0x3D5: crtcRegisters_[crtcIndex_] = value; return true;
  case 0x3C7: pointPalette(value, true); return true;
  case 0x3C8: pointPalette(value, false); return true;
  case 0x3C9: writePalette(value); return true;
  default: return false;
  }
}

// The counter counts down from its divisor at the timer's rate, from the host's clock.
uint16_t PcPorts::timerCount(int channel) const {
  const uint64_t pulses = clock_.microseconds() * timerHertz / 1'000'000;
  return static_cast<uint16_t>(reload_[channel] - pulses % reload_[channel]);
}

// The latched count when there is one, else the running one; low byte, then high.
uint8_t PcPorts::readTimer(int channel) {
  const uint16_t count = latched_[channel].value_or(timerCount(channel));
  const bool high = highByteNext_[channel];
  highByteNext_[channel] = !high;
  if (high) latched_[channel].reset();
  return high ? runner::high(count) : low(count);
}

// A divisor is written low byte, then high; 0 stands for 65536.
void PcPorts::writeTimer(int channel, uint8_t value) {
  const uint32_t now = reload_[channel] & 0xFFFF;
  const uint32_t divisor = highByteNext_[channel] ? (now & 0x00FF) | value << 8 : (now & 0xFF00) | value;
  reload_[channel] = divisor ? divisor : 0x10000;
  highByteNext_[channel] = !highByteNext_[channel];
}

// 43h: a latch command keeps the count for the next two reads; any other
// command starts the channel's byte order over.
void PcPorts::controlTimer(uint8_t value) {
  const int channel = value >> 6;
  if (channel == 3) return;  // read-back: not offered
  highByteNext_[channel] = false;
  if ((value & 0x30) == 0)
    latched_[channel] = timerCount(channel);
  else
    latched_[channel].reset();
}

// 61h: refresh toggles at each read; timer 2's square wave runs while its gate is on.
uint8_t PcPorts::speaker() {
  refresh_ = !refresh_;
  const bool gate = speakerBits_ & 1;
  const bool output = !gate || timerCount(2) > reload_[2] / 2;
  return static_cast<uint8_t>(speakerBits_ | (refresh_ ? refreshBit : 0) | (output ? timer2OutputBit : 0));
}

// 71h: the clock's registers from the host's time in BCD, the status
// registers fixed, the rest of the CMOS as written.
uint8_t PcPorts::cmos() {
  const std::tm t = clock_.localTime();
  const int year = t.tm_year + 1900;
  switch (cmosIndex_) {
  case 0x00: return bcd(t.tm_sec);
  case 0x02: return bcd(t.tm_min);
  case 0x04: return bcd(t.tm_hour);
  case 0x06: return bcd(t.tm_wday + 1);
  case 0x07: return bcd(t.tm_mday);
  case 0x08: return bcd(t.tm_mon + 1);
  case 0x09: return bcd(year % 100);
  case 0x32: return bcd(year / 100);
  case 0x0A: return cmosStatusA;
  case 0x0B: return cmosStatusB;
  case 0x0C: return 0;
  case 0x0D: return cmosStatusD;
  default: return cmosRam_[cmosIndex_];
  }
}

// 3D5h: the cursor's address (0Eh high, 0Fh low) is where the BIOS keeps
// the cursor of the active page; other registers read as written.
uint8_t PcPorts::crtc() const {
  if (crtcIndex_ != 0x0E && crtcIndex_ != 0x0F) return crtcRegisters_[crtcIndex_];
  const uint8_t page = cpu_.peek(bdaAddress(bda::activePage)) & 7;
  const uint16_t position = cpu_.peekWord(bdaAddress(bda::cursorPositions + page * 2u));
  const uint16_t address =
      static_cast<uint16_t>(cpu_.peekWord(bdaAddress(bda::pageStart)) / 2 +
                            high(position) * cpu_.peekWord(bdaAddress(bda::columns)) + low(position));
  return crtcIndex_ == 0x0E ? high(address) : low(address);
}

// 3C7h names the entry to read, 3C8h the one to write.
void PcPorts::pointPalette(uint8_t entry, bool reading) {
  (reading ? readPosition_ : writePosition_) = entry * 3u;
  dacReading_ = reading;
}

// 3C9h: red, green, blue of the entry 3C7h named, then of the next.
uint8_t PcPorts::readPalette() {
  const uint8_t value = palette_[readPosition_];
  readPosition_ = (readPosition_ + 1) % palette_.size();
  return value;
}

void PcPorts::writePalette(uint8_t value) {
  palette_[writePosition_] = value & 0x3F;
  writePosition_ = (writePosition_ + 1) % palette_.size();
}

}  // namespace runner
