// The DOS console: output to whatever handle 1 is (CON: the host and
// teletype onto the screen; a redirected standard output: the host only; a
// file or device: there); input through the BIOS keyboard (typed keys) or
// the bytes of a file or pipe, with DOS's Ctrl-C check and its rules for CR and LF.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runner/dos/dos_files.h"

namespace runner {

class Machine;
class Keyboard;
class Video;

class Console {
public:
  Console(Machine& machine, Keyboard& keyboard, Video& video, DosFiles& files)
      : machine_(machine), keyboard_(keyboard), video_(video), files_(files) {}

  // Console output (02h, 09h, echoes, messages): what the handle refuses is lost.
  void write(int handle, std::string_view bytes) { writeHandle(handle, bytes); }
  // 40h on any handle.
  DosResult writeHandle(uint16_t handle, std::string_view bytes);
  // The reads below give nothing when the service is left (the run ended,
  // waits for a key, or a handler comes first): the caller returns at once.
  // 3Fh on any handle.
  std::optional<DosResult> readHandle(uint16_t handle, uint8_t* bytes, uint16_t count);
  // DOS's Ctrl-C action when a Ctrl-C waits; false when it left the service.
  [[nodiscard]] bool checkBreak();

  // One character (01h, 07h, 08h): waits; an extended key comes as 00h, then its scan code.
  std::optional<uint8_t> readChar(bool echo, bool breakCheck);
  std::optional<uint8_t> pollChar();  // 06h FFh: nothing when no key waits
  bool charReady();                   // 0Bh
  void flush();                       // 0Ch
  void readLine(uint32_t buffer);     // 0Ah

private:
  void breakPressed();
  std::optional<uint8_t> fromHandleZero();
  void echo(std::string_view text);
  std::optional<std::string> editLine(uint8_t room);
  // The console's input: redirected bytes as they are, else a typed line.
  std::optional<uint16_t> readConsole(uint8_t* bytes, uint16_t count);

  Machine& machine_;
  Keyboard& keyboard_;
  Video& video_;
  DosFiles& files_;
  std::optional<uint8_t> pendingScan_;  // the second byte of an extended key
  std::string lineLeft_;                // a typed line not yet read through 3Fh
  std::string editing_;                 // the line being typed
};

}  // namespace runner
