// The BIOS keyboard: typed keys in the key buffer of the BIOS data area
// with the Shift, Ctrl and Alt they came with, or the bytes of a file or
// pipe read as keys; INT 16h's reads on top. DOS's console reads through it.
#pragma once
#include <cstdint>
#include <optional>

namespace runner {

class Machine;
class Video;

class Keyboard {
public:
  Keyboard(Machine& machine, Video& video) : machine_(machine), video_(video) {}
  // A call begins: it has taken no key yet.
  void beginCall() { tookKey_ = false; }

  // The next key without taking it; none when none waits.
  std::optional<uint16_t> peekCode();
  // Waits for a key and takes it; ends the run when input ends. Nothing
  // when the service is left (the run ended, waits, or a handler comes first).
  std::optional<uint16_t> takeCode();
  void dropCode();
  // Redirected input: the next byte as it is, waiting at most waitMilliseconds.
  std::optional<uint8_t> readByte(int waitMilliseconds);
  // Drops the keys typed ahead.
  void clearBuffer();

  // INT 16h: extended keeps the E0 grey keys and F11/F12; nothing as takeCode.
  std::optional<uint16_t> readKey(bool extended);
  std::optional<uint16_t> peekKey(bool extended);
  uint8_t shiftFlags();
  uint8_t extendedShiftFlags();  // 12h's AH: the left Ctrl and Alt
  // Moves typed keys into the BIOS key buffer.
  void pumpKeys();
  uint8_t lastScanCode() const { return lastScanCode_; }

private:
  std::optional<uint16_t> peekBuffer();
  bool pushBuffer(uint16_t code, uint8_t shift);
  void holdShift(uint8_t shift);
  void releaseShiftLater();
  std::optional<uint8_t> readRaw(int waitMilliseconds);

  Machine& machine_;
  Video& video_;
  std::optional<uint8_t> pendingRaw_;  // redirected input: the byte looked at
  uint8_t previousRaw_ = 0;
  uint8_t lastScanCode_ = 0;
  bool tookKey_ = false;  // the call may not be made again from its start
  // The Shift, Ctrl and Alt of each key in the BIOS buffer, by its slot;
  // held in the flags from its arrival until a while after it was read.
  uint8_t slotShift_[16] = {};
  uint32_t shiftHeldSince_ = 0;
};

// The BIOS code of a byte read as a key (scan code of the US layout).
uint16_t keyCodeOfByte(uint8_t byte);

}  // namespace runner
