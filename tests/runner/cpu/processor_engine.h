// Our processor behind the face the differential tests compare, over its
// own memory and a port bus that answers as the oracle's does.
#pragma once
#include "runner/cpu/processor.h"
#include "tests/runner/cpu/engine.h"

namespace cputest {

class FixedPorts : public runner::cpu::PortBus {
public:
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t, uint8_t) override {}
};

class ProcessorEngine : public Engine {
public:
  ProcessorEngine();

  void write(uint32_t address, const void* bytes, size_t count) override;
  void read(uint32_t address, void* bytes, size_t count) override;
  Registers registers() override;
  void setRegisters(const Registers& r) override;
  Outcome run(uint32_t count) override;
  Outcome step(int rounds) override;

  runner::cpu::Processor& processor() { return processor_; }

private:
  runner::cpu::Memory memory_;
  FixedPorts ports_;
  runner::cpu::Processor processor_;
};

}  // namespace cputest
