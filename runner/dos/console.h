// The DOS console: output to the host and through teletype onto the screen;
// input from the BIOS key buffer (typed keys) or from the bytes of a file
// or pipe, with DOS's Ctrl-C check and its rules for CR and LF.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

class Machine;

class Console {
public:
  explicit Console(Machine& machine) : machine_(machine) {}
  // A DOS or BIOS call begins: it has taken no key yet.
  void beginCall() { tookKey_ = false; }

  void write(int handle, std::string_view bytes);
  // Ends the service with DOS's Ctrl-C action when a Ctrl-C waits.
  void checkBreak();

  // One character (01h, 07h, 08h): waits; an extended key comes as 00h, then its scan code.
  uint8_t readChar(bool echo, bool breakCheck);
  std::optional<uint8_t> pollChar();  // 06h FFh
  bool charReady();                   // 0Bh
  void flush();                       // 0Ch
  void readLine(uint32_t buffer);     // 0Ah
  // 3Fh on the console: redirected bytes as they are, else a typed line.
  uint16_t readHandle(uint8_t* bytes, uint16_t count);

  // INT 16h: extended keeps the E0 grey keys and F11/F12.
  uint16_t readKey(bool extended);
  std::optional<uint16_t> peekKey(bool extended);
  uint8_t shiftFlags();
  uint8_t extendedShiftFlags();  // 12h's AH: the left Ctrl and Alt
  // Moves typed keys into the BIOS key buffer.
  void pumpKeys();
  uint8_t lastScanCode() const { return lastScanCode_; }

private:
  std::optional<uint16_t> peekCode();
  uint16_t takeCode();  // waits; ends the run when input ends
  void dropCode();
  std::optional<uint16_t> peekBuffer();
  bool pushBuffer(uint16_t code, uint8_t shift);
  void holdShift(uint8_t shift);
  void releaseShiftLater();
  std::optional<uint8_t> readRaw(int waitMilliseconds);
  [[noreturn]] void inputEnded();
  [[noreturn]] void breakPressed();
  void echo(std::string_view text);
  std::string editLine(uint8_t room);

  Machine& machine_;
  std::optional<uint8_t> pendingRaw_;  // redirected input: the byte looked at
  uint8_t previousRaw_ = 0;
  std::optional<uint8_t> pendingScan_;  // the second byte of an extended key
  std::string lineLeft_;                // a typed line not yet read through 3Fh
  uint8_t lastScanCode_ = 0;
  bool tookKey_ = false;  // the call may not be made again from its start
  // The Shift, Ctrl and Alt of each key in the BIOS buffer, by its slot;
  // held in the flags from its arrival until a while after it was read.
  uint8_t slotShift_[16] = {};
  uint32_t shiftHeldSince_ = 0;
};

// The BIOS code of a byte read as a key (scan code of the US layout).
uint16_t keyCodeOfByte(uint8_t byte);
// The Mazowia byte of a Polish letter written as two bytes of UTF-8.
std::optional<uint8_t> polishLetterOfUtf8(uint8_t lead, uint8_t trail);

}  // namespace runner
