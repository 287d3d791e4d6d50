/*
 * Drives the processor under test through the Engine interface, so a test can set memory and
 * registers, run, and read both back as it does with the oracle. Each run turns the processor's
 * stop into an Outcome, and a step repeats runs of one instruction. State carries over between
 * calls.
 */
#include "tests/runner/cpu/processor_engine.h"

#include "tests/runner/cpu/ports.h"

namespace cputest {

using runner::cpu::Gpr;
using runner::cpu::Seg;
using runner::cpu::Stop;

uint8_t FixedPorts::in8(uint16_t port) { return portByte(port); }

ProcessorEngine::ProcessorEngine() : processor_(memory_, ports_) {}

void ProcessorEngine::write(uint32_t address, const void* bytes, size_t count) { memory_.write(address, bytes, count); }

void ProcessorEngine::read(uint32_t address, void* bytes, size_t count) { memory_.read(address, bytes, count); }

Registers ProcessorEngine::registers() {
  Registers r;
  for (int i = 0; i < 8; ++i) r.gpr[i] = processor_.gpr(static_cast<Gpr>(i));
  for (int i = 0; i < 6; ++i) r.seg[i] = processor_.seg(static_cast<Seg>(i));
  r.eip = processor_.ip();
  r.flags = processor_.flags();
  return r;
}

void ProcessorEngine::setRegisters(const Registers& r) {
  for (int i = 0; i < 8; ++i) processor_.setGpr(static_cast<Gpr>(i), r.gpr[i]);
  for (int i = 0; i < 6; ++i) processor_.setSeg(static_cast<Seg>(i), r.seg[i]);
  // EIP is cut to 16 bits: 0x12345 would arrive as 0x2345.
  processor_.setIp(static_cast<uint16_t>(r.eip));
  processor_.setFlags(r.flags);
}

// Interrupts and exceptions become one kind, as the oracle reports them.
Outcome ProcessorEngine::run(uint32_t count) {
  Stop stop = processor_.run(count);
  switch (stop.kind) {
  case Stop::Kind::softwareInterrupt:
  case Stop::Kind::exception: return {Outcome::Kind::interrupt, stop.vector};
  case Stop::Kind::unsupported: return {Outcome::Kind::unsupported, 0};
  case Stop::Kind::halted: return {Outcome::Kind::halted, 0};
  case Stop::Kind::budgetSpent: return {};
  // A breakpoint, watch or stop request would come out as a fault.
  default: return {Outcome::Kind::fault, 0};
  }
}

Outcome ProcessorEngine::step(int rounds) {
  const uint16_t cs = processor_.seg(Seg::cs), ip = processor_.ip();
  // An instruction that leaves CS:IP where it was is run again, up to `rounds` times; `rounds`
  // must be at least 1, since the count starts there.
  for (int round = 1;; ++round) {
    Outcome o = run(1);
    bool moved = processor_.ip() != ip || processor_.seg(Seg::cs) != cs;
    if (o.kind != Outcome::Kind::ran || moved || round == rounds) return o;
  }
}

}  // namespace cputest
