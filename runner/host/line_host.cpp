#include "runner/host/line_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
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
#include "runner/machine/machine.h"
#include "runner/machine/memory_map.h"
#include "tui/terminal/charset.h"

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

// The byte of the screen's set that a UTF-8 sequence of two or three bytes
// stands for; none for a broken sequence or a character the set lacks.
std::optional<uint8_t> screenByteOfUtf8(std::string_view sequence) {
  char32_t glyph = static_cast<uint8_t>(sequence[0]) & (sequence.size() == 2 ? 0x1F : 0x0F);
  for (char c : sequence.substr(1)) {
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) return std::nullopt;
    glyph = glyph << 6 | (static_cast<uint8_t>(c) & 0x3F);
  }
  int code = tui::codeOfGlyph(glyph);
  if (code < 0) return std::nullopt;
  return static_cast<uint8_t>(code);
}

size_t utf8LengthOf(uint8_t lead) { return (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 1; }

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
  const std::tm t = RealClock::localTime();
  uint32_t seconds = static_cast<uint32_t>(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec);
  startTicks_ = static_cast<uint32_t>(uint64_t{seconds} * ticksPerDay / 86400);
}

uint32_t RealClock::ticks() {
  uint64_t passed = microseconds() * 1193182 / 65536 / 1000000;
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

StreamOutput::StreamOutput(bool text, bool closed)
    : buffered_(!isatty(STDOUT_FILENO)),
      errorTerminal_(isatty(STDERR_FILENO)),
      text_(text && buffered_),
      closed_(closed) {}

// Standard output is a regular file (> o.txt). A pipe stays the console's
// stream: what reads it sees what the screen shows.
bool StreamOutput::redirected() const {
  struct stat st;
  return fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode);
}

// To a file or pipe the bytes as the program wrote them (with --text as a
// terminal shows them, CR LF as LF); to a terminal its glyphs.
void StreamOutput::write(int handle, std::string_view bytes) {
  if (handle == 2) {
    flush();
    std::string text = errorTerminal_ ? terminalTextOf(bytes) : std::string(bytes);
    common::writeAll(STDERR_FILENO, text);
    return;
  }
  if (silent_ || bytes.empty()) return;
  if (closed_) return sayCut(std::strerror(EBADF));  // /dev/null stands in for it
  if (text_)
    pending_ += textOf(bytes);
  else if (buffered_)
    pending_.append(bytes);
  else
    pending_ += terminalTextOf(bytes);
  if (!buffered_ || pending_.size() >= outputBuffer) flush();
}

// CR LF as LF and a lone CR kept: a CR at the end is held until the next
// byte tells which it is.
std::string StreamOutput::textOf(std::string_view bytes) {
  std::string lines;
  for (char byte : bytes) {
    if (std::exchange(heldCr_, false) && byte != '\n') lines += '\r';
    if (byte == '\r')
      heldCr_ = true;
    else
      lines += byte;
  }
  return terminalTextOf(lines);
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
  if (pending_.empty()) return;
  const bool written = common::writeAll(STDOUT_FILENO, pending_);
  pending_.clear();
  if (!written && errno != EPIPE) sayCut(std::strerror(errno));
}

void StreamOutput::finish() {
  if (std::exchange(heldCr_, false)) pending_ += '\r';
  flush();
}

void StreamOutput::sayCut(const char* why) {
  if (!std::exchange(writeFailed_, true))
    notice(std::string("standard output cannot be written (") + why + "); the program's output is cut there");
}

StreamInput::StreamInput(StreamOutput& output, bool text)
    : output_(output), terminal_(isatty(STDIN_FILENO)), text_(terminal_ || text) {}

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

// A pipe or file gives its bytes as they are; typed text its characters.
std::optional<uint16_t> StreamInput::next(int waitMilliseconds) {
  if (terminal_ && takeInterruptKey()) return keyCodeOfByte(0x03);
  if (text_) {
    auto character = nextCharacter(waitMilliseconds);
    if (!character) return std::nullopt;
    return keyCodeOfByte(*character);
  }
  if (position_ >= buffer_.size() && !fill(waitMilliseconds)) return std::nullopt;
  return static_cast<uint8_t>(buffer_[position_++]);
}

// Enter's LF or CR LF as CR, a character of the screen's set in UTF-8 as its
// byte (the inverse of the output), any other byte as it is. A sequence cut
// by the read waits for its rest.
std::optional<uint8_t> StreamInput::nextCharacter(int waitMilliseconds) {
  for (;;) {
    if (position_ >= buffer_.size() && !fill(waitMilliseconds)) return std::nullopt;
    const uint8_t byte = static_cast<uint8_t>(buffer_[position_]);
    if (byte == '\n' && std::exchange(afterCr_, false)) {
      ++position_;
      continue;
    }
    afterCr_ = byte == '\r';
    size_t length = utf8LengthOf(byte);
    while (buffer_.size() - position_ < length && !fill(waitMilliseconds)) {
      if (!ended_) return std::nullopt;  // the rest comes later
      length = 1;                        // cut by the end: a byte
    }
    auto mapped = length > 1 ? screenByteOfUtf8(std::string_view(buffer_).substr(position_, length)) : std::nullopt;
    position_ += mapped ? length : 1;
    if (mapped) return mapped;
    return byte == '\n' ? '\r' : byte;
  }
}

bool StreamInput::stopRequested() const { return stopWasRequested(); }

void TraceObserver::call(uint8_t interrupt, const Registers& r) {
  std::fprintf(stderr, "kcrun: INT %02Xh at %04X:%04X %s\n", interrupt, r.cs, static_cast<uint16_t>(r.ip - 2),
               describeRegisters(r).c_str());
}

void InstructionTrace::instruction(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// What the service gave back: AX and the carry, the usual error signal.
void TraceObserver::returned(uint8_t interrupt, const Registers& r) {
  std::fprintf(stderr, "kcrun: INT %02Xh returns AX=%04X CF=%d\n", interrupt, r.ax, r.carry() ? 1 : 0);
}

void TraceObserver::note(std::string_view message) {
  std::fprintf(stderr, "kcrun: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace runner
