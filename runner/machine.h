// Runs a DOS .COM program in the unicorn emulator (16-bit mode) on top of a
// small DOS and BIOS layer of ours; port I/O is recorded. Console input comes from a byte string
// and is echoed as DOS echoes it; files live in a fresh temporary directory
// that stands for drive C:. Any service the layer does not offer ends the run
// with a fault naming it, so a test never passes on a call that went nowhere.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace dosharness {

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0;
  uint16_t ds = 0, es = 0, flags = 0;
  uint8_t al() const { return ax & 0xFF; }
  uint8_t ah() const { return ax >> 8; }
  uint8_t bl() const { return bx & 0xFF; }
  uint8_t bh() const { return bx >> 8; }
  uint8_t cl() const { return cx & 0xFF; }
  uint8_t ch() const { return cx >> 8; }
  uint8_t dl() const { return dx & 0xFF; }
  uint8_t dh() const { return dx >> 8; }
  bool carry() const { return flags & 1; }
};

// A call of INT 10h, 15h or 33h, with the registers at the call.
struct BiosCall {
  uint8_t interrupt = 0;
  Registers registers;
};

// An OUT instruction: the byte written and the port.
struct PortWrite {
  uint16_t port = 0;
  uint8_t value = 0;
};

struct RunResult {
  bool exited = false;      // the program ended through INT 21h function 4Ch
  uint8_t exitCode = 0;     // AL at that call
  std::string fault;        // why the run stopped otherwise; empty when it exited
  std::string output;       // everything written to the console, echoes included
  std::vector<BiosCall> biosCalls;
  std::vector<PortWrite> portWrites;
  Registers registers;      // at the end of the run
  std::vector<uint8_t> memory;  // the program's 64 KB segment at the end

  uint8_t byteAt(uint16_t offset) const { return memory.at(offset); }
  uint16_t wordAt(uint16_t offset) const { return memory.at(offset) | memory.at(offset + 1u) << 8; }
  std::string bytesAt(uint16_t offset, size_t count) const;
};

class DosMachine {
 public:
  DosMachine() = default;
  DosMachine(const DosMachine&) = delete;
  DosMachine& operator=(const DosMachine&) = delete;

  // The host directory that is the root of drive C: (the program starts there).
  const std::filesystem::path& directory() const { return root_.path(); }

  // Where standard input comes from. Line input (0Ah) echoes what it stores
  // and the CR either way; a single key read with echo (01h) is echoed from
  // the keyboard only, as DOSBox does for input redirected from a file.
  enum class Input { Keyboard, RedirectedFile };

  // The bytes of standard input, CR ending a line. A read past their end is a fault.
  void setInput(std::string keys, Input from = Input::Keyboard) {
    input_ = std::move(keys);
    inputFrom_ = from;
  }
  // The BIOS timer tick count at 0:046Ch.
  void setTickCount(uint32_t ticks) { ticks_ = ticks; }
  // What mouse function 3 reports.
  void setMouse(uint16_t buttons, uint16_t x, uint16_t y);
  // What every IN instruction reads.
  void setPortInput(uint8_t value) { portInput_ = value; }
  // Instructions after which a run that has not ended is a fault.
  void setInstructionLimit(uint64_t count) { instructionLimit_ = count; }

  // Loads the program at offset 100h of its segment, after a PSP, and runs it.
  RunResult run(const std::vector<uint8_t>& program);

 private:
  kolcantest::TempDirectory root_{"dosmachine"};  // removed with all the program left there
  std::string input_;
  Input inputFrom_ = Input::Keyboard;
  uint32_t ticks_ = 0;
  uint16_t mouseButtons_ = 0, mouseX_ = 0, mouseY_ = 0;
  uint8_t portInput_ = 0xFF;
  uint64_t instructionLimit_ = 20'000'000;
};

}  // namespace dosharness
