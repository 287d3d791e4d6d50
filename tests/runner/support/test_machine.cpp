/*
 * Runs a program on the runner's computer with scripted host devices and gathers what it did into
 * a RunResult. The setters only store the script; run builds new devices from it, so a second run
 * starts the keys and the clock over but finds the files the first left in root_. Input, output
 * and recorder write into the result through references while the program runs; registers, memory
 * and screen are copied once it has stopped.
 */
#include "tests/runner/support/test_machine.h"

#include <chrono>

#include "runner/bios/keyboard.h"
#include "runner/dos/computer.h"
#include "runner/machine/memory_map.h"

namespace runnertest {

namespace {

// The host's microseconds are real ones (slices come as in kcrun); the
// ticks move by the waits, and with readsPerTick by one every so many reads.
class StillClock : public runner::Clock {
public:
  StillClock(uint32_t ticks, uint32_t readsPerTick) : start_(ticks), readsPerTick_(readsPerTick) {}
  uint32_t ticks() override {
    // Zero turns the counting off and also keeps the modulo from dividing by zero. With 3, the
    // third read is the first to return the higher count.
    if (readsPerTick_ && ++reads_ % readsPerTick_ == 0) ++moved_;
    // Waits count at 18.2 ticks a second, rounded down: 54,945 microseconds still give 0 ticks,
    // 54,946 give 1, and a full second gives 18.
    return start_ + moved_ + static_cast<uint32_t>(waited_ * 182 / 10'000'000);
  }
  uint64_t microseconds() override {
    auto real = std::chrono::steady_clock::now() - began_;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(real).count()) + waited_;
  }
  std::tm localTime() override {
    std::tm t{};
    t.tm_year = 126;  // 2026-12-24 12:34:56, a Thursday
    t.tm_mon = 11;
    t.tm_mday = 24;
    t.tm_wday = 4;
    t.tm_hour = 12;
    t.tm_min = 34;
    t.tm_sec = 56;
    return t;
  }
  void wait(uint32_t microseconds) override { waited_ += microseconds; }

private:
  uint32_t start_, readsPerTick_;
  uint32_t reads_ = 0, moved_ = 0;
  uint64_t waited_ = 0;
  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

// Hands out the scripted codes in order. It keeps references to the codes, the shifts and the
// keysTaken flag, so their owners must outlive it.
class ScriptInput : public runner::Input {
public:
  ScriptInput(const std::vector<uint16_t>& codes, const std::vector<uint8_t>& shifts, bool redirected, bool late,
              bool& keysTaken)
      : codes_(codes),
        shifts_(shifts),
        redirected_(redirected),
        looksBeforeKeys_(late ? 1 : 0),
        keysTaken_(keysTaken) {}
  // A host that cannot block: no key until a wait returns the run, then one.
  void holdKeys() { held_ = true; }
  void releaseKeys() { held_ = false; }
  bool canWait() const override { return !cannotWait_; }
  void setCannotWait() { cannotWait_ = true; }
  bool redirected() const override { return redirected_; }
  void takeKeys() override { keysTaken_ = true; }
  std::optional<uint16_t> next(int waitMilliseconds) override {
    if (held_) return std::nullopt;
    if (looksBeforeKeys_ > 0) {
      // Only a look that is ready to wait uses up the delay; a poll with 0 finds no key and leaves
      // the count as it is.
      if (waitMilliseconds != 0) --looksBeforeKeys_;
      return std::nullopt;
    }
    if (position_ >= codes_.size()) return std::nullopt;
    if (cannotWait_) held_ = true;  // one key for each resumed run
    return codes_[position_++];
  }
  // Keys held back or late are still to come, so an empty answer from next must not pass for the
  // end of the input.
  bool ended() const override { return !held_ && looksBeforeKeys_ == 0 && position_ >= codes_.size(); }
  uint8_t shiftOfLast() const override {
    // position_ is already past the last key, hence the -1. Before the first key, and for keys
    // beyond a shorter shifts_, the answer is 0.
    return position_ > 0 && position_ <= shifts_.size() ? shifts_[position_ - 1] : 0;
  }

private:
  const std::vector<uint16_t>& codes_;
  const std::vector<uint8_t>& shifts_;
  bool redirected_;
  int looksBeforeKeys_;
  bool held_ = false, cannotWait_ = false;
  bool& keysTaken_;
  size_t position_ = 0;
};

class RecordedOutput : public runner::Output {
public:
  RecordedOutput(std::string& text, bool redirected) : text_(text), redirected_(redirected) {}
  void write(int, std::string_view bytes) override { text_.append(bytes); }
  bool redirected() const override { return redirected_; }

private:
  std::string& text_;
  bool redirected_;
};

class ScriptMouse : public runner::Mouse {
public:
  ScriptMouse(State first, std::optional<State> then) : state_(first), then_(then) {}
  State state() override {
    State now = state_;
    // The first state is given once; from the second question on it is then_, if there is one.
    if (then_) state_ = *then_;
    return now;
  }

private:
  State state_;
  std::optional<State> then_;
};

class Recorder : public runner::CallObserver, public runner::Ports {
public:
  explicit Recorder(RunResult& result) : result_(result) {}
  void call(uint8_t interrupt, const Registers& registers) override {
    result_.calls.push_back(interrupt);
    if (interrupt == 0x10 || interrupt == 0x15 || interrupt == 0x33)
      result_.biosCalls.push_back({interrupt, registers});
  }
  void note(std::string_view) override {}
  void out(uint16_t port, uint8_t value) override { result_.portWrites.push_back({port, value}); }

private:
  RunResult& result_;
};

}  // namespace

std::string RunResult::bytesAt(uint16_t offset, size_t count) const {
  std::string bytes;
  // The index does not wrap at 64 KB: at() throws past the end, and also after a refused program,
  // whose memory stays empty.
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(memory.at(offset + i));
  return bytes;
}

void DosMachine::setInput(std::string bytes, Input from) {
  redirected_ = from == Input::RedirectedFile;
  input_.clear();
  for (char c : bytes) {
    // Without the cast, a byte from 80h up would be sign-extended where char is signed: E9h would
    // be stored as FFE9h.
    uint8_t byte = static_cast<uint8_t>(c);
    input_.push_back(redirected_ ? byte : runner::keyCodeOfByte(byte));
  }
}

void DosMachine::setKeys(std::vector<uint16_t> codes, std::vector<uint8_t> shifts) {
  redirected_ = false;
  input_ = std::move(codes);
  shifts_ = std::move(shifts);
}

RunResult DosMachine::run(const std::vector<uint8_t>& program) {
  RunResult result;
  StillClock clock(ticks_, readsPerTick_);
  ScriptInput input(input_, shifts_, redirected_, keysLate_, result.keysTaken);
  if (keysWhenResumed_) {
    input.setCannotWait();
    // Held from the start, so that even the first key needs a pause and a resume.
    input.holdKeys();
  }
  RecordedOutput output(result.output, outputRedirected_);
  ScriptMouse mouse(mouse_, mouseThen_);
  Recorder recorder(result);
  runner::Host host{clock, input, output, mouse, nullptr, &recorder, &recorder};
  runner::Computer machine(host, root_.path(), {arguments_, instructionLimit_, timeSlices_});
  std::string refused = runner::Machine::checkProgramSize(program.size());
  // A refused program never runs: stop keeps its default, fault, and memory and textPage stay
  // empty.
  if (!refused.empty()) {
    result.fault = refused;
    return result;
  }
  runner::Outcome outcome = machine.run(program);
  // Each round releases one key, so "ab" and a CR read one by one take three pauses. The limit of
  // 100 ends the loop for a program that goes on waiting; stop is then still waitingForKey and
  // exited is false.
  for (; outcome.stop == runner::Stop::waitingForKey && result.pauses < 100; ++result.pauses) {
    input.releaseKeys();
    outcome = machine.resume();
  }
  result.stop = outcome.stop;
  result.exited = outcome.stop == runner::Stop::exited;
  result.exitCode = outcome.exitCode;
  result.fault = outcome.message;
  result.registers = outcome.registers;
  result.memory.resize(0x10000);
  machine.cpu().read(runner::linearOf(runner::programSegment, 0), result.memory.data(), result.memory.size());
  result.textPage = machine.video().textPage();
  return result;
}

}  // namespace runnertest
