// The machine's host in a web page: nothing here may block. The clock is
// WASI's, keys and the mouse come queued from the page between runs, and a
// wait for a key with none queued gives the run back as waiting for one.
// The screen needs no host: the page reads video memory (DOS's console
// output reaches it through the BIOS teletype), and the drive's files live
// in the WASI file system the page provides.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

#include "runner/machine/host.h"

namespace runner::web {

// Real time, which a wait cannot block for: a wait spins while the
// command's budget lasts, and the rest of it puts the program's clock
// ahead of real time. Real time that passes between commands pays that
// back, the program's clock standing still meanwhile, and the program
// runs again once it is paid: its waits last as long as they should.
class WebClock : public Clock {
public:
  WebClock();
  uint32_t ticks() override;
  uint64_t microseconds() override;
  std::tm localTime() override;
  void wait(uint32_t microseconds) override;

  // A command begins that should give the page back after budget
  // microseconds; past them, onDeadline is called once (it asks the
  // machine to stop). False while a wait is still owed: the program may
  // not run yet.
  bool beginCommand(uint64_t budget, std::function<void()> onDeadline);
  void endCommand();

private:
  uint64_t realMicroseconds() const;
  void checkDeadline(uint64_t now);

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  uint64_t ahead_ = 0;  // microseconds of waits not yet lived in real time
  uint64_t lastEnd_ = 0;
  uint32_t startTicks_ = 0;
  uint64_t deadline_ = 0;  // 0 between commands: a wait there takes no time
  std::function<void()> onDeadline_;
};

class WebHost : public Input, public Output, public Mouse {
public:
  WebHost();
  Host& host() { return host_; }
  WebClock& clock() { return clock_; }

  // A BIOS key code (scan code high) typed on the page.
  void queueKey(uint16_t code) { keys_.push_back(code); }
  // The mouse on the page: pixels of the 640x200 text grid, bit 0 left, bit 1 right.
  void moveMouse(uint16_t x, uint16_t y, uint16_t buttons);

  // Input
  bool redirected() const override { return false; }
  std::optional<uint16_t> next(int waitMilliseconds) override;
  bool ended() const override { return false; }
  bool canWait() const override { return false; }
  // Output: the screen shows console output already.
  void write(int, std::string_view) override {}
  // Mouse
  State state() override { return mouse_; }

private:
  WebClock clock_;
  Host host_;
  std::deque<uint16_t> keys_;
  State mouse_;
};

}  // namespace runner::web
