// The host of a kcrun run without a screen: the real clock, standard input
// as a pipe, a file or a terminal in its line discipline, standard output
// and error as byte streams, and the trace on standard error. In text mode
// (--text) a pipe or file is read and written as the terminal would be:
// UTF-8 and Linux line ends.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "runner/machine/host.h"

namespace runner {

class RealClock : public Clock {
public:
  // ticks: the tick count at the start; none: the time since midnight.
  explicit RealClock(std::optional<uint32_t> ticks);
  uint32_t ticks() override;
  uint64_t microseconds() override;
  std::tm localTime() override;
  void wait(uint32_t microseconds) override;

private:
  uint32_t startTicks_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class StreamOutput : public Output {
public:
  // closed: standard output was closed when kcrun started.
  StreamOutput(bool text, bool closed);
  ~StreamOutput() override { finish(); }
  void write(int handle, std::string_view bytes) override;
  bool redirected() const override;
  void bell() override;
  void flush();
  // The end of the output: a CR held back in text mode is written too.
  void finish();
  // While the screen shows the program's output, its bytes are not written again.
  void setSilent(bool silent);
  void notice(std::string_view message) override;
  // Bytes of the screen itself.
  void writeTerminal(std::string_view bytes);

private:
  std::string textOf(std::string_view bytes);
  void sayCut(const char* why);

  bool buffered_;       // standard output is a file or pipe
  bool errorTerminal_;  // standard error is a terminal
  bool text_;           // --text with standard output a file or pipe
  bool closed_;
  bool heldCr_ = false;  // text mode: a CR whose LF may follow
  bool silent_ = false;
  std::string notices_;  // held while the screen is shown
  std::string pending_;
  bool writeFailed_ = false;
};

class StreamInput : public Input {
public:
  StreamInput(StreamOutput& output, bool text);
  bool redirected() const override { return !terminal_; }
  std::optional<uint16_t> next(int waitMilliseconds) override;
  bool ended() const override { return ended_ && position_ >= buffer_.size(); }
  bool hostEchoes() const override { return terminal_; }
  bool stopRequested() const override;

private:
  bool fill(int waitMilliseconds);
  std::optional<uint8_t> nextCharacter(int waitMilliseconds);

  StreamOutput& output_;
  bool terminal_;
  bool text_;             // typed text: a terminal, or a pipe or file with --text
  bool afterCr_ = false;  // text: the LF of CR LF is dropped
  bool ended_ = false;
  std::string buffer_;
  size_t position_ = 0;
};

class TraceObserver : public CallObserver {
public:
  void call(uint8_t interrupt, const Registers& registers) override;
  void returned(uint8_t interrupt, const Registers& registers) override;
  void note(std::string_view message) override;
};

// --trace=cpu: each instruction a line on standard error.
class InstructionTrace : public InstructionObserver {
public:
  void instruction(std::string_view line) override;
};

// Ctrl-C from the terminal's line discipline: one press is a Ctrl-C key
// for the program, three within a second stop the run.
void watchInterruptKey();
bool stopWasRequested();
bool takeInterruptKey();

}  // namespace runner
