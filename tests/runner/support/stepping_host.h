// The host a stepped program runs on in the tests: a clock that moves only
// by the waits, no mouse, output kept, and keys that come one at a time when
// the test gives them (none: a wait returns the run, as in a browser).
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runner/machine/host.h"

namespace runnertest {

struct SteppingHost {
  struct StillClock : runner::Clock {
    uint32_t ticks() override { return static_cast<uint32_t>(waited / 54'925); }
    uint64_t microseconds() override { return waited; }
    std::tm localTime() override { return {}; }
    void wait(uint32_t microseconds) override { waited += microseconds; }
    uint64_t waited = 0;
  };
  struct HeldKeys : runner::Input {
    bool redirected() const override { return false; }
    std::optional<uint16_t> next(int) override {
      auto key = key_;
      key_.reset();
      return key;
    }
    bool ended() const override { return false; }
    bool canWait() const override { return false; }
    std::optional<uint16_t> key_;
  };
  struct Kept : runner::Output {
    void write(int, std::string_view bytes) override {
      text.append(bytes);
      if (onWrite) onWrite();
    }
    std::string text;
    std::function<void()> onWrite;
  };
  struct NoMouse : runner::Mouse {
    State state() override { return {}; }
  };
  StillClock clock;
  HeldKeys keys;
  Kept output;
  NoMouse mouse;
  runner::Host host{clock, keys, output, mouse};
};

}  // namespace runnertest
