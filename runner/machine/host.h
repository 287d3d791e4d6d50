// What differs between a run in a test and a run in kcrun: the clock and
// waits, keyboard input, the console's output, the mouse, the screen and
// the ports. The machine sees the host only through these.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

#include "runner/machine/registers.h"

namespace runner {

class Clock {
public:
  virtual ~Clock() = default;
  // The BIOS tick count now (18.2 a second since midnight).
  virtual uint32_t ticks() = 0;
  // The host's time in microseconds from any start: when slices are due.
  virtual uint64_t microseconds() = 0;
  virtual std::tm localTime() = 0;
  // Waits (INT 15h/86h and the like); a test clock only moves on.
  virtual void wait(uint32_t microseconds) = 0;
};

// Standard input: the bytes of a file or pipe, or keys typed (BIOS codes,
// scan code high).
class Input {
public:
  virtual ~Input() = default;
  // Bytes of a file or pipe rather than typed keys: DOS reads them as they
  // are and single-key reads do not echo.
  virtual bool redirected() const = 0;
  // The next byte or key; with wait, blocks until one comes. Nothing: none
  // now, or (ended()) none ever. Waits at most waitMilliseconds.
  virtual std::optional<uint16_t> next(int waitMilliseconds) = 0;
  virtual bool ended() const = 0;
  // False for a host that cannot block (a browser): a wait for a key that
  // has not come ends the run as "waiting for a key", to be resumed.
  virtual bool canWait() const { return true; }
  // The program reads the keyboard: a terminal gives its keys one by one
  // from now on, and the host no longer echoes them.
  virtual void takeKeys() {}
  // The host shows typed text itself (a terminal in line mode): DOS does not echo it again.
  virtual bool hostEchoes() const { return false; }
  // The user asked kcrun to stop the run (Ctrl-C three times).
  virtual bool stopRequested() const { return false; }
  // Shift, Ctrl and Alt held with the key next() gave last, as the bits of
  // the BIOS keyboard flags (02h left Shift, 04h Ctrl, 08h Alt).
  virtual uint8_t shiftOfLast() const { return 0; }
};

// Where console output and the handles 1 and 2 go.
class Output {
public:
  virtual ~Output() = default;
  virtual void write(int handle, std::string_view bytes) = 0;
  // Standard output is a file: DOS's handle 1 is that file, and console
  // output does not reach the screen.
  virtual bool redirected() const { return false; }
  virtual void bell() {}
  // A message of kcrun's own for the user (not the program's output).
  virtual void notice(std::string_view) {}
};

class Mouse {
public:
  virtual ~Mouse() = default;
  // Counts since the start of the run, with where the last one happened.
  struct Button {
    uint16_t presses = 0, releases = 0;
    uint16_t pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
  };
  struct State {
    uint16_t buttons = 0, x = 0, y = 0;  // held now; pixels of the 640x200 text grid
    Button button[3];                    // left, right, middle
  };
  virtual State state() = 0;
};

class Video;

// The picture: told when video memory may have changed and when the
// program waits, so it can redraw from the machine's video memory.
class Screen {
public:
  virtual ~Screen() = default;
  // The program used the BIOS screen, video memory or the mouse.
  virtual void engage() = 0;
  // Redraw what changed; urgent: the program waits for a key.
  virtual void refresh(const Video& video, bool urgent) = 0;
};

// Port I/O beyond what the machine answers itself (3DAh, 60h).
class Ports {
public:
  virtual ~Ports() = default;
  virtual void out(uint16_t port, uint8_t value) = 0;
};

// Told of every DOS and BIOS call (the trace, the tests' records).
class CallObserver {
public:
  virtual ~CallObserver() = default;
  virtual void call(uint8_t interrupt, const Registers& registers) = 0;
  // The registers a served call returns with (not told when it ended the run).
  virtual void returned(uint8_t, const Registers&) {}
  virtual void note(std::string_view message) = 0;
};

// Told of every instruction before it runs (kcrun's --trace=cpu).
class InstructionObserver {
public:
  virtual ~InstructionObserver() = default;
  // One line: CS:IP, the bytes, the disassembly and the registers.
  virtual void instruction(std::string_view line) = 0;
};

struct Host {
  Clock& clock;
  Input& input;
  Output& output;
  Mouse& mouse;
  Screen* screen = nullptr;                     // none: nothing is drawn
  Ports* ports = nullptr;                       // none: writes are dropped
  CallObserver* observer = nullptr;             // none: calls are not reported
  InstructionObserver* instructions = nullptr;  // none: instructions are not reported
};

}  // namespace runner
