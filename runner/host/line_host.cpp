#include "runner/host/line_host.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "common/posix_files.h"
#include "runner/bios/keyboard.h"
#include "runner/host/screen_dump.h"
#include "runner/machine/command_tail.h"
#include "runner/machine/machine.h"
#include "runner/machine/memory_map.h"

namespace runner {

namespace {

constexpr size_t outputBuffer = 1 << 16;

std::atomic<int> interruptKeys{0};
std::atomic<bool> stopRequested{false};
std::atomic<int64_t> pressTimes[3];
std::atomic<int> pressCount{0};

int64_t nowMilliseconds() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

void onInterrupt(int) {
  int64_t now = nowMilliseconds();
  int n = pressCount.fetch_add(1);
  pressTimes[n % 3] = now;
  if (n >= 2 && now - pressTimes[(n + 1) % 3] <= 1000) stopRequested = true;
  interruptKeys.fetch_add(1);
}

}  // namespace

void watchInterruptKey() {
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool stopWasRequested() { return stopRequested; }

bool takeInterruptKey() {
  int keys = interruptKeys.load();
  while (keys > 0)
    if (interruptKeys.compare_exchange_weak(keys, keys - 1)) return true;
  return false;
}

RealClock::RealClock(std::optional<uint32_t> ticks) {
  if (ticks) {
    startTicks_ = *ticks;
    return;
  }
  time_t now = time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  uint32_t seconds = static_cast<uint32_t>(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec);
  startTicks_ = static_cast<uint32_t>(uint64_t{seconds} * ticksPerDay / 86400);
}

uint32_t RealClock::ticks() {
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
  uint64_t passed = static_cast<uint64_t>(elapsed.count()) * 1193182 / 65536 / 1000000;
  return static_cast<uint32_t>((startTicks_ + passed) % ticksPerDay);
}

uint64_t RealClock::microseconds() {
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
  return static_cast<uint64_t>(elapsed.count());
}

std::tm RealClock::localTime() {
  time_t now = time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

void RealClock::wait(uint32_t microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

StreamOutput::StreamOutput() : buffered_(!isatty(STDOUT_FILENO)), errorTerminal_(isatty(STDERR_FILENO)) {}

// To a file or pipe the bytes as the program wrote them; to a terminal its glyphs.
void StreamOutput::write(int handle, std::string_view bytes) {
  if (handle == 2) {
    flush();
    std::string text = errorTerminal_ ? terminalTextOf(bytes) : std::string(bytes);
    common::writeAll(STDERR_FILENO, text);
    return;
  }
  if (silent_) return;
  if (buffered_)
    pending_.append(bytes);
  else
    pending_ += terminalTextOf(bytes);
  if (!buffered_ || pending_.size() >= outputBuffer) flush();
}

void StreamOutput::setSilent(bool silent) {
  silent_ = silent;
  if (!silent_ && !notices_.empty()) {
    flush();
    common::writeAll(STDERR_FILENO, notices_);
    notices_.clear();
  }
}

void StreamOutput::notice(std::string_view message) {
  std::string line = "kcrun: " + std::string(message) + "\n";
  if (silent_) {
    notices_ += line;
    return;
  }
  flush();
  common::writeAll(STDERR_FILENO, line);
}

void StreamOutput::writeTerminal(std::string_view bytes) {
  flush();
  common::writeAll(STDOUT_FILENO, bytes);
}

void StreamOutput::bell() {
  if (!buffered_) writeTerminal("\a");
}

// A full disk or a size limit is said once; a reader that went away is
// what pipes do (| head) and is not.
void StreamOutput::flush() {
  const bool written = common::writeAll(STDOUT_FILENO, pending_);
  pending_.clear();
  if (!written && errno != EPIPE && !std::exchange(writeFailed_, true))
    notice(std::string("standard output cannot be written (") + std::strerror(errno) +
           "); the program's output is cut there");
}

StreamInput::StreamInput(StreamOutput& output) : output_(output), terminal_(isatty(STDIN_FILENO)) {}

// Reads what is there, waiting at most waitMilliseconds (-1: until bytes
// or the end come); a prompt is written out before any wait.
bool StreamInput::fill(int waitMilliseconds) {
  if (ended_) return false;
  if (waitMilliseconds != 0) output_.flush();
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  int ready = poll(&p, 1, waitMilliseconds);
  if (ready <= 0) return false;
  char bytes[4096];
  ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (n < 0 && errno == EINTR) return false;
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  buffer_.erase(0, position_);
  position_ = 0;
  buffer_.append(bytes, static_cast<size_t>(n));
  return true;
}

// From a terminal's line discipline Enter gives LF: the key is CR; a
// Polish letter typed in UTF-8 is its Mazowia byte.
std::optional<uint16_t> StreamInput::next(int waitMilliseconds) {
  if (terminal_ && takeInterruptKey()) return keyCodeOfByte(0x03);
  if (position_ >= buffer_.size() && !fill(waitMilliseconds)) return std::nullopt;
  uint8_t byte = static_cast<uint8_t>(buffer_[position_++]);
  if (!terminal_) return byte;
  if ((byte & 0xE0) == 0xC0 && (position_ < buffer_.size() || fill(waitMilliseconds))) {
    if (auto letter = polishLetterOfUtf8(byte, static_cast<uint8_t>(buffer_[position_]))) {
      ++position_;
      return keyCodeOfByte(*letter);
    }
  }
  return keyCodeOfByte(byte == '\n' ? '\r' : byte);
}

bool StreamInput::stopRequested() const { return stopWasRequested(); }

void TraceObserver::call(uint8_t interrupt, const Registers& r) {
  std::fprintf(stderr, "kcrun: INT %02Xh at %04X:%04X %s\n", interrupt, r.cs, static_cast<uint16_t>(r.ip - 2),
               describeRegisters(r).c_str());
}

void InstructionTrace::instruction(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void TraceObserver::note(std::string_view message) {
  std::fprintf(stderr, "kcrun: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace runner
