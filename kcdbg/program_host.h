// The host a debugged program runs on: the real clock, and the debugger's
// own terminal for its screen, keys and mouse. While a run goes on (or a
// step waits for a key) the terminal shows the program's 80x25 screen and
// gives it the keys typed; Ctrl-C breaks into the debugger instead. The
// debugger's windows are drawn again once the command is over.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runner/host/line_host.h"
#include "runner/machine/host.h"
#include "tui/terminal/cell.h"
#include "tui/terminal/terminal.h"

namespace runner {
class Video;
}

namespace kcdbg {

class ProgramHost : public runner::Screen, public runner::Input, public runner::Mouse, public runner::Output {
public:
  explicit ProgramHost(tui::Terminal& terminal);

  runner::Host& host() { return host_; }

  // A command that runs the program begins: with showScreen (a run) its
  // screen is shown at once, else only once it waits for a key.
  // onBreak: Ctrl-C typed while the program runs.
  void beginCommand(const runner::Video& video, bool showScreen, std::function<void()> onBreak);
  // The command is over; true when the program's screen was shown, so
  // the debugger's windows must be drawn again.
  bool endCommand();
  // Ctrl-C broke the command.
  bool broken() const { return broken_; }
  // Draws the program's screen now (the user screen, Alt+F5).
  void showScreen(const runner::Video& video);
  // A Ctrl-C key for the program, read by its next call (the debugger's
  // own Ctrl-C breaks instead).
  void queueCtrlC();
  // What the terminal said meanwhile that is not for the program (a resize, a hang-up).
  std::vector<tui::Event> takeOtherEvents();
  // The last notice of the run's own (an unsupported mode and the like).
  std::string takeNotice();

  // Screen
  void engage() override {}
  void refresh(const runner::Video& video, bool urgent) override;
  // Input
  bool redirected() const override { return false; }
  std::optional<uint16_t> next(int waitMilliseconds) override;
  bool ended() const override { return keys_.empty() && terminal_.inputClosed(); }
  // After a break the wait for a key gives the run back to the debugger
  // (and the run need not be asked to pause).
  bool canWait() const override {
    if (broken_) stopOwed_ = false;
    return !broken_;
  }
  uint8_t shiftOfLast() const override { return lastShift_; }
  // Mouse
  State state() override;
  // Output: the program's screen shows what it writes.
  void write(int, std::string_view) override {}
  void notice(std::string_view message) override { notice_ = message; }

private:
  // inKeyWait: the program waits for a key (next() with a wait).
  void readTerminal(int waitMilliseconds, bool inKeyWait);
  void take(const tui::Event& event, bool inKeyWait);
  void breakRun(bool inKeyWait);
  void draw(const runner::Video& video);

  struct TypedKey {
    uint16_t code;
    uint8_t shift;
  };

  tui::Terminal& terminal_;
  runner::RealClock clock_{std::nullopt};
  runner::Host host_;
  std::deque<TypedKey> keys_;
  uint8_t lastShift_ = 0;
  State mouse_;
  std::vector<tui::Event> others_;
  std::string notice_;
  std::function<void()> onBreak_;
  bool shown_ = false;
  bool broken_ = false;
  // A break the run is still to be asked to pause for, at the next slice.
  // A break in a wait for a key (or one the wait sees first, canWait) ends
  // the wait instead: a pause asked for then would stop the next run at once.
  mutable bool stopOwed_ = false;
  uint64_t began_ = 0;  // the command, in the terminal's milliseconds
  uint64_t lastDraw_ = 0;
  std::vector<tui::Cell> drawn_;  // what the terminal shows of the program's screen
  tui::Point drawnSize_;
};

}  // namespace kcdbg
