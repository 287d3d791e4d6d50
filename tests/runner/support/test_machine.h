// The DOS machine of the runner with a test host: a clock that stands still
// (and moves only by the waits asked for), scripted keys or redirected
// bytes as input, output and calls recorded, and a fresh temporary
// directory as drive C:.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runner/machine/machine.h"
#include "tests/support/test_files.h"

namespace runnertest {

using runner::Registers;

// A call of INT 10h, 15h or 33h, with the registers at the call.
struct BiosCall {
  uint8_t interrupt = 0;
  Registers registers;
};

struct PortWrite {
  uint16_t port = 0;
  uint8_t value = 0;
};

struct RunResult {
  bool exited = false;  // the program ended by itself
  uint8_t exitCode = 0;
  runner::Stop stop = runner::Stop::fault;
  std::string fault;   // why the run stopped otherwise; empty when it exited
  std::string output;  // everything written to the console, echoes included
  std::vector<BiosCall> biosCalls;
  std::vector<PortWrite> portWrites;
  std::vector<uint8_t> calls;      // every interrupt served, in order
  bool keysTaken = false;          // the machine asked the host for the keyboard
  Registers registers;             // at the end of the run
  std::vector<uint8_t> memory;     // the program's 64 KB segment at the end
  std::vector<uint16_t> textPage;  // the 80x25 text screen at the end
  int pauses = 0;                  // runs that returned waiting for a key, then resumed

  // Ended as DOS ends a program: by itself, at a divide overflow or at Ctrl-C.
  bool endedByDos() const {
    return stop == runner::Stop::exited || stop == runner::Stop::divideOverflow || stop == runner::Stop::breakAbort;
  }
  uint8_t byteAt(uint16_t offset) const { return memory.at(offset); }
  uint16_t wordAt(uint16_t offset) const { return memory.at(offset) | memory.at(offset + 1u) << 8; }
  std::string bytesAt(uint16_t offset, size_t count) const;
};

class DosMachine {
public:
  DosMachine() = default;
  DosMachine(const DosMachine&) = delete;
  DosMachine& operator=(const DosMachine&) = delete;

  const std::filesystem::path& directory() const { return root_.path(); }

  // Typed keys (DOS echoes single keys) or the bytes of a redirected file.
  enum class Input { Keyboard, RedirectedFile };
  // Keyboard: one key per byte (its BIOS code from the US layout), or
  // setKeys for codes with scan codes of their own.
  void setInput(std::string bytes, Input from = Input::Keyboard);
  // shifts: the keyboard flags' Shift, Ctrl and Alt bits each key is typed with.
  void setKeys(std::vector<uint16_t> codes, std::vector<uint8_t> shifts = {});
  // The keys come only at the program's second look while it waits for one.
  void setKeysLate() { keysLate_ = true; }
  void setTickCount(uint32_t ticks) { ticks_ = ticks; }
  // The tick count moves by one every readsPerTick looks at the clock.
  void setTicksMoving(uint32_t readsPerTick) { readsPerTick_ = readsPerTick; }
  // The host cannot block: the first wait for a key returns the run, the
  // keys come, and the run is resumed.
  void setKeysWhenResumed() { keysWhenResumed_ = true; }
  void setMouse(uint16_t buttons, uint16_t x, uint16_t y) { mouse_ = {buttons, x, y, {}}; }
  void setMouse(runner::Mouse::State state) { mouse_ = state; }
  // The mouse as it is at the first question, then as it is from the second on.
  void setMouseThen(runner::Mouse::State first, runner::Mouse::State then) {
    mouse_ = first;
    mouseThen_ = then;
  }
  // Returns to the host every 16 ms of real time, as kcrun does, with no
  // instruction limit: the program must end by itself.
  void setTimeSlices() {
    timeSlices_ = true;
    instructionLimit_ = 0;
  }
  void setInstructionLimit(uint64_t count) { instructionLimit_ = count; }
  void setArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
  // Standard output is a file, as under "> o.txt": DOS's handle 1 is that file.
  void setOutputRedirected() { outputRedirected_ = true; }

  RunResult run(const std::vector<uint8_t>& program);

private:
  kolcantest::TempDirectory root_{"dosmachine"};
  std::vector<uint16_t> input_;
  std::vector<uint8_t> shifts_;
  bool redirected_ = false;
  bool outputRedirected_ = false;
  bool timeSlices_ = false;
  bool keysLate_ = false;
  bool keysWhenResumed_ = false;
  uint32_t readsPerTick_ = 0;
  std::optional<runner::Mouse::State> mouseThen_;
  uint32_t ticks_ = 0;
  runner::Mouse::State mouse_;
  uint64_t instructionLimit_ = 20'000'000;
  std::vector<std::string> arguments_;
};

}  // namespace runnertest
