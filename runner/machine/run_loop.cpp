// The run loop: the processor runs in budgets of instructions, and the
// machine acts on each stop (an interrupt to serve, an exception, HLT, the
// end of a budget), keeps the clock's ticks and, every 16 ms of host time,
// gives the layers their slice.
#include <algorithm>
#include <cstdio>

#include "runner/cpu/disassembler.h"
#include "runner/machine/machine.h"

namespace runner {

namespace {

constexpr uint64_t budget = 100'000;  // instructions between looks at the clock
constexpr uint64_t sliceMicroseconds = 16'000;
constexpr uint32_t tickWaitMicroseconds = 10'000;
constexpr size_t longestInstruction = 15;

// What an exception other than the divide error is called in a fault,
// before the instruction's bytes.
std::string exceptionName(uint8_t vector) {
  switch (vector) {
  case 5: return "a BOUND range exceeded by";
  case 6: return "illegal instruction";
  case 12: return "a stack access past offset FFFFh by";
  case 13: return "an access past offset FFFFh by";
  default: return "processor exception " + hex2(vector) + " by";
  }
}

bool isFloatingPoint(uint8_t opcode) { return (opcode & 0xF8) == 0xD8; }

// The bytes at segment:offset (the offset wrapping) and what they decode to.
struct Fetched {
  uint8_t bytes[longestInstruction];
  cpu::Disassembly disassembly;
};

Fetched fetch(const Cpu& cpu, uint16_t segment, uint16_t offset) {
  Fetched f;
  for (size_t i = 0; i < longestInstruction; ++i)
    f.bytes[i] = cpu.peek(linearOf(segment, static_cast<uint16_t>(offset + i)));
  f.disassembly = cpu::disassemble(f.bytes, sizeof f.bytes, offset);
  return f;
}

// The instruction's bytes in hex, "D9 EE"; one the disassembler does not
// know by its first two: the opcode and what follows (0F 0B), enough to tell it.
std::string hexOf(const Fetched& f) {
  const bool known = f.disassembly.text.rfind("db ", 0) != 0;
  std::string text;
  char hex[4];
  for (size_t i = 0; i < (known ? f.disassembly.length : 2u); ++i) {
    std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", f.bytes[i]);
    text += hex;
  }
  return text;
}

}  // namespace

Outcome Machine::run(const std::vector<uint8_t>& program) {
  load(program);
  return resume();
}

Outcome Machine::resume() {
  waiting_ = false;
  paused_.reset();
  if (!ended_ && std::find(breakpoints_.begin(), breakpoints_.end(), here()) != breakpoints_.end())
    act(processor_.step());
  runUntilStop();
  return stopped();
}

Outcome Machine::step() {
  waiting_ = false;
  paused_.reset();
  if (ended_ || limitReached()) return stopped();
  act(processor_.step());
  if (!ended_ && !waiting_ && !paused_) pause(Pause::Why::step, here());
  return stopped();
}

// What a run that returned tells: a wait, a pause, or the end.
Outcome Machine::stopped() {
  if (waiting_) return {Stop::waitingForKey, 0, "the program waits for a key", cpu_.registers(), {}};
  if (paused_) return {Stop::paused, 0, "", cpu_.registers(), *paused_};
  for (ServiceLayer* layer : layers_) layer->runEnded();
  return outcome_;
}

void Machine::pause(Pause::Why why, uint32_t address) { paused_ = Pause{why, address}; }

uint32_t Machine::here() const { return linearOf(cpu_.get(Reg::cs), cpu_.get(Reg::ip)); }

void Machine::runUntilStop() {
  while (!ended_ && !waiting_ && !paused_) {
    if (limitReached()) return;
    act(host_.instructions ? traceStep() : runBudget());
    if (ended_ || waiting_ || paused_) return;
    if (ticksOwed_) deliverTick();
    if (options_.timeSlices) sliceWhenDue();
  }
}

// Ends the run when --max-instructions have run.
bool Machine::limitReached() {
  if (!options_.maxInstructions || processor_.retired() < options_.maxInstructions) return false;
  finish(Stop::instructionLimit, 0, "no exit within " + std::to_string(options_.maxInstructions) + " instructions");
  return true;
}

// At most a budget, and never past --max-instructions.
cpu::Stop Machine::runBudget() {
  uint64_t count = budget;
  if (options_.maxInstructions) count = std::min(count, options_.maxInstructions - processor_.retired());
  return processor_.run(count);
}

// One instruction, told to the observer before it runs.
cpu::Stop Machine::traceStep() {
  const Registers r = cpu_.registers();
  const Fetched f = fetch(cpu_, r.cs, r.ip);
  char line[256];
  int n = std::snprintf(line, sizeof line, "%04X:%04X  %-20s  ", r.cs, r.ip, hexOf(f).c_str());
  std::snprintf(line + n, sizeof line - n, "%-28s %s", f.disassembly.text.c_str(), describeRegisters(r).c_str());
  host_.instructions->instruction(line);
  return processor_.step();
}

void Machine::act(const cpu::Stop& stop) {
  using Kind = cpu::Stop::Kind;
  const uint16_t ip = cpu_.get(Reg::ip);
  switch (stop.kind) {
  case Kind::softwareInterrupt: {
    // INT n takes two bytes, INT3 and INTO one.
    const uint32_t before = linearOf(cpu_.get(Reg::cs), static_cast<uint16_t>(ip - 2));
    const bool twoBytes = cpu_.peek(before) == 0xCD && cpu_.peek(before + 1) == stop.vector;
    return interrupt(stop.vector, static_cast<uint16_t>(ip - (twoBytes ? 2 : 1)));
  }
  case Kind::exception:
    if (stop.vector == 0 || stop.vector == 1) return interrupt(stop.vector, ip);
    return faultAtInstruction(exceptionName(stop.vector), "");
  case Kind::unsupported:
    return faultAtInstruction("unsupported instruction", isFloatingPoint(cpu_.peek(linearOf(cpu_.get(Reg::cs), ip)))
                                                             ? " (x87)"
                                                             : " (protected mode)");
  case Kind::halted:
    if (!(cpu_.get(Reg::flags) & cpu::flag::interrupt)) {
      faultIp_ = static_cast<uint16_t>(ip - 1);
      finish(Stop::fault, 0, "HLT with interrupts off at " + serviceAddress());
      return;
    }
    return waitForTick();
  case Kind::breakpoint: return pause(Pause::Why::breakpoint, here());
  case Kind::watch: return pause(Pause::Why::watch, stop.address);
  case Kind::stopRequested:
    if (stopAsked_) pause(Pause::Why::stopRequest, here());
    stopAsked_ = false;
    return;
  default: return;  // the end of a budget: the loop looks at the clock
  }
}

// "what BYTES kind at CS:IP": the instruction the processor would not run.
void Machine::faultAtInstruction(const std::string& what, const std::string& kind) {
  faultIp_ = cpu_.get(Reg::ip);
  const std::string bytes = hexOf(fetch(cpu_, cpu_.get(Reg::cs), faultIp_));
  finish(Stop::fault, 0, what + " " + bytes + kind + " at " + serviceAddress());
}

// HLT with interrupts on: the next tick's interrupt wakes the processor.
void Machine::waitForTick() {
  const uint32_t start = lastTicks_;
  while (lastTicks_ == start) {
    host_.clock.wait(tickWaitMicroseconds);
    if (!keepTime()) return;
  }
}

void Machine::sliceWhenDue() {
  const uint64_t now = host_.clock.microseconds();
  if (now - lastSlice_ < sliceMicroseconds) return;
  lastSlice_ = now;
  slice();
}

// Between slices: time, keys, the layers' screen and handlers.
void Machine::slice() {
  if (!keepTime()) return;
  for (ServiceLayer* layer : layers_) layer->slice();
}

// The program's INT 1Ch for a tick that passed, when interrupts are on:
// before its next instruction, as the timer's interrupt would come.
void Machine::deliverTick() {
  if (vectorIsDefault(0x1C)) {
    ticksOwed_ = 0;
    return;
  }
  if (!(cpu_.get(Reg::flags) & cpu::flag::interrupt)) return;
  --ticksOwed_;
  enterHandler(0x1C, cpu_.get(Reg::ip));
}

}  // namespace runner
