// The DOS console: output to the host and through teletype onto the screen;
// input through the BIOS keyboard (typed keys) or the bytes of a file or
// pipe, with DOS's Ctrl-C check and its rules for CR and LF.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

class Machine;
class Keyboard;
class Video;

class Console {
public:
  Console(Machine& machine, Keyboard& keyboard, Video& video) : machine_(machine), keyboard_(keyboard), video_(video) {}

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

private:
  [[noreturn]] void breakPressed();
  void echo(std::string_view text);
  std::string editLine(uint8_t room);

  Machine& machine_;
  Keyboard& keyboard_;
  Video& video_;
  std::optional<uint8_t> pendingScan_;  // the second byte of an extended key
  std::string lineLeft_;                // a typed line not yet read through 3Fh
  std::string editing_;                 // the line being typed
};

}  // namespace runner
