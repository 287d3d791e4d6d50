/*
 * Runs the program's clock as real time plus ahead_, the waits still owed, and turns the page's
 * input into key codes and button counts. beginCommand and endCommand bracket a run and share the
 * deadline; in between, reading the clock or waiting may fire the callback.
 */
#include "runner/web/web_host.h"

#include <algorithm>
#include <ctime>

#include "runner/machine/memory_map.h"

namespace runner::web {

namespace {

// The BIOS tick: the timer chip's 1193182 Hz divided by 65536.
constexpr uint64_t timerHertz = 1193182, timerDivisor = 65536, microsecondsPerSecond = 1000000;

}  // namespace

WebClock::WebClock() {
  const std::tm t = WebClock::localTime();
  const uint32_t seconds = static_cast<uint32_t>(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec);
  // Scales the local time of day to ticks, so noon starts at half of ticksPerDay.
  startTicks_ = static_cast<uint32_t>(uint64_t{seconds} * ticksPerDay / 86400);
}

uint64_t WebClock::realMicroseconds() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

// The machine looks at the clock between budgets of instructions: that is
// where a run past its deadline is asked to stop.
uint64_t WebClock::microseconds() {
  const uint64_t now = realMicroseconds() + ahead_;
  checkDeadline(now);
  return now;
}

uint32_t WebClock::ticks() {
  // Multiplying before dividing keeps the fraction until the end: 1000000 microseconds give 18
  // ticks.
  const uint64_t passed = microseconds() * timerHertz / timerDivisor / microsecondsPerSecond;
  return static_cast<uint32_t>((startTicks_ + passed) % ticksPerDay);
}

std::tm WebClock::localTime() {
  const time_t now = time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

void WebClock::wait(uint32_t microseconds) {
  uint64_t now = WebClock::microseconds();
  const uint64_t until = now + microseconds;
  while (now < until && now < deadline_) now = realMicroseconds() + ahead_;
  // What the deadline cut off is owed: a wait of 50000 with 10000 left spins for 10000 and adds
  // 40000. With the deadline at 0 the loop is not entered and the whole wait is added.
  if (now < until) ahead_ += until - now;
  checkDeadline(now);
}

bool WebClock::beginCommand(uint64_t budget, std::function<void()> onDeadline) {
  const uint64_t real = realMicroseconds();
  // The minimum keeps the unsigned debt from going below zero. Owing 40000 after 16000 have passed
  // leaves 24000, and the command is refused.
  ahead_ -= std::min(ahead_, real - lastEnd_);
  // Moved on even when the command is refused, so the same real time is not paid in twice.
  lastEnd_ = real;
  // The deadline is compared with the program's clock, hence ahead_ is part of it.
  deadline_ = real + ahead_ + budget;
  onDeadline_ = std::move(onDeadline);
  return ahead_ == 0;
}

void WebClock::endCommand() {
  lastEnd_ = realMicroseconds();
  deadline_ = 0;
  onDeadline_ = nullptr;
}

void WebClock::checkDeadline(uint64_t now) {
  if (!onDeadline_ || now < deadline_) return;
  auto call = std::move(onDeadline_);
  // Cleared before the call, so a callback that reads the clock does not fire itself again.
  onDeadline_ = nullptr;
  call();
}

WebHost::WebHost() : host_{clock_, *this, *this, *this} {}

std::optional<uint16_t> WebHost::next(int) {
  if (keys_.empty()) return std::nullopt;
  const uint16_t code = keys_.front();
  keys_.pop_front();
  return code;
}

// A press or release is counted where it happened, as the driver reports it.
void WebHost::moveMouse(uint16_t x, uint16_t y, uint16_t buttons) {
  for (int b = 0; b < 2; ++b) {
    const uint16_t bit = static_cast<uint16_t>(1 << b);
    Button& button = mouse_.button[b];
    if ((buttons & bit) && !(mouse_.buttons & bit)) {
      ++button.presses;
      button.pressX = x;
      button.pressY = y;
    } else if (!(buttons & bit) && (mouse_.buttons & bit)) {
      ++button.releases;
      button.releaseX = x;
      button.releaseY = y;
    }
  }
  // Stored after the loop, which needs the previous buttons to tell a change from a button held
  // down.
  mouse_.buttons = buttons & 3;
  mouse_.x = x;
  mouse_.y = y;
}

}  // namespace runner::web
