// The machine: a .COM program loaded after its PSP in the megabyte, with the
// vector table and the default stubs at F000h, the clock's ticks and the
// run loop. Interrupts go through the vector table: a vector still at its
// default stub is served from the table of services, one the program set
// is entered as the processor would. Everything that differs between a
// test and a real run comes from the host.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/cpu/memory.h"
#include "runner/cpu/processor.h"
#include "runner/machine/cpu.h"
#include "runner/machine/host.h"
#include "runner/machine/memory_map.h"
#include "runner/machine/pc_ports.h"
#include "runner/machine/services.h"

namespace runner {

// How a run ended.
// DOS itself ends a program at a divide overflow and at Ctrl-C (the
// default INT 23h); kcrun tells those ends apart from an exit.
// waitingForKey is no end: a host that cannot block resumes the run.
// paused is none either: a debugger's breakpoint, watch, step or stop request.
enum class Stop {
  exited,
  divideOverflow,
  breakAbort,
  fault,
  inputEnded,
  userStop,
  instructionLimit,
  waitingForKey,
  paused
};

// Why a run paused.
struct Pause {
  enum class Why : uint8_t { breakpoint, watch, step, stopRequest };
  Why why = Why::step;
  uint32_t address = 0;  // breakpoint, step: CS:IP as a linear address; watch: the address touched
};

struct Outcome {
  Stop stop = Stop::fault;
  uint8_t exitCode = 0;  // the program's, when it exited
  std::string message;   // what stopped it otherwise, with CS:IP
  Registers registers;   // at the end
  Pause pause;           // paused: why
};

struct RunOptions {
  std::vector<std::string> arguments;  // the command tail's words
  uint64_t maxInstructions = 0;        // 0: no limit
  bool timeSlices = true;              // return to the host every 16 ms
};

// What a vector's default stub does when the program calls it.
using Service = std::function<void()>;

class Machine {
public:
  Machine(Host& host, RunOptions options);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Why a program of size bytes cannot be run ("" when it can).
  static std::string checkProgramSize(size_t size);
  // Loads the program and runs it until it ends or waits for a key.
  Outcome run(const std::vector<uint8_t>& program);
  // Goes on after a run that returned waitingForKey (the call is made
  // again) or paused (a breakpoint at CS:IP is passed: it was told already).
  Outcome resume();
  // Loads the program and stands before its first instruction, for step or resume.
  void load(const std::vector<uint8_t>& program);
  // One instruction, paused after it; an INT n whose vector is still the
  // default stub is served whole, as one instruction of the program.
  Outcome step();
  // Breakpoints and watches cost the run nothing while none is set.
  void setBreakpoint(uint32_t linear, bool on);
  int addWatch(uint32_t begin, uint32_t end, cpu::WatchKind kind) { return processor_.addWatch(begin, end, kind); }
  void removeWatch(int number) { processor_.removeWatch(number); }
  // The run pauses at the next block (from a service or a host's call).
  void requestStop();

  // The table of services: what INT vector does while its vector is the default.
  void offer(uint8_t vector, Service service) { services_[vector] = std::move(service); }
  // A far return to F000:offset (an INT there) comes back to service.
  void offerReturn(uint16_t offset, Service service) { returns_.push_back({offset, std::move(service)}); }
  // A layer to tell of the run's moments (ServiceLayer attaches itself).
  void attach(ServiceLayer& layer) { layers_.push_back(&layer); }

  Cpu& cpu() { return cpu_; }
  Host& host() { return host_; }
  uint16_t serviceIp() const { return faultIp_; }  // of the INT being served
  std::string serviceAddress() const;              // its CS:IP, "1000:0102"

  // A service that calls end, fault, waitForKey or leaveService, or is told
  // by callHandlersAgainAfter or keepTime that it is left, returns at once
  // without touching the registers or memory again, and so does each of
  // its callers: the machine takes the run on from what was recorded.
  // Ends the run (the program's exit, or kcrun's own reasons).
  void end(Stop stop, uint8_t exitCode, const std::string& message = "");
  // A fault naming what at the CS:IP of the instruction that caused it.
  void fault(const std::string& what);
  // Enters the program's handler of vector as INT does, to return to CS:returnIp.
  void enterHandler(uint8_t vector, uint16_t returnIp);
  // The service handed control to a handler it entered.
  void leaveService() { leaving_ = true; }
  bool vectorIsDefault(uint8_t vector) const;
  // In a wait: a layer's handler, when due, is entered with the call to be
  // made again after it; true when so, and the service is left.
  [[nodiscard]] bool callHandlersAgainAfter();
  // In a wait for a key on a host that cannot block: the run returns, and
  // the call is made again when it resumes.
  void waitForKey();
  // The call being served is one made again after a wait left it.
  bool repeatingCall() const { return repeating_; }
  // Keeps the tick count and the keys current; called in waits and slices.
  // False when the run ended meanwhile (the user stopped it).
  [[nodiscard]] bool keepTime();
  uint32_t ticks() const { return lastTicks_; }
  void setTicks(uint32_t ticks);  // INT 1Ah 01h: the count goes on from there

private:
  struct Return {
    uint16_t offset;
    Service service;
  };

  // The port bus the processor reaches: the layers' ports and the host's.
  class Bus : public cpu::PortBus {
  public:
    explicit Bus(Machine& machine) : machine_(machine) {}
    uint8_t in8(uint16_t port) override { return machine_.portIn(port); }
    void out8(uint16_t port, uint8_t value) override { machine_.portOut(port, value); }

  private:
    Machine& machine_;
  };

  void writeVectors();
  void writeProgramSegmentPrefix();
  void finish(Stop stop, uint8_t exitCode, const std::string& message);
  Outcome stopped();
  void pause(Pause::Why why, uint32_t address);
  uint32_t here() const;
  void runUntilStop();
  bool limitReached();
  cpu::Stop runBudget();
  cpu::Stop traceStep();
  void act(const cpu::Stop& stop);
  void interrupt(uint8_t number, uint16_t instructionIp);
  bool isStubEntry(uint16_t ip, uint8_t number) const;
  bool chaining() const;
  void serve(uint8_t number);
  void faultAtInstruction(const std::string& what, const std::string& kind);
  void waitForTick();
  void sliceWhenDue();
  void slice();
  void deliverTick();
  uint8_t portIn(uint16_t port);
  void portOut(uint16_t port, uint8_t value);

  Host& host_;
  RunOptions options_;
  cpu::Memory memory_;
  Bus ports_{*this};
  cpu::Processor processor_{memory_, ports_};
  Cpu cpu_{processor_, memory_};
  std::array<Service, 256> services_;
  std::vector<Return> returns_;
  std::vector<ServiceLayer*> layers_;
  bool ended_ = false;
  bool waiting_ = false;  // a wait for a key returned the run
  bool leaving_ = false;  // the service being served was left
  std::optional<Pause> paused_;
  bool stopAsked_ = false;  // requestStop(): the processor's stop request is the machine's
  std::vector<uint32_t> breakpoints_;
  Outcome outcome_;
  uint64_t lastSlice_ = 0;            // host microseconds
  uint16_t faultIp_ = 0;              // the IP of the INT being served
  std::optional<uint32_t> repeatAt_;  // the linear address of the INT a wait left
  bool repeating_ = false;
  uint32_t lastTicks_ = 0;
  uint32_t tickShift_ = 0;          // what 1Ah 01h added to the clock's count
  uint32_t ticksOwed_ = 0;          // ticks whose INT 1Ch the program's handler has not had
  bool handlerAtLastLook_ = false;  // the program's INT 1Ch was set when the ticks were read last
  std::vector<uint16_t> unknownPorts_;
  PcPorts pcPorts_{cpu_, host_.clock};
  std::array<uint32_t, 8> enteredFrames_{};  // the last frames enterHandler pushed, as linear addresses
  size_t enteredCount_ = 0;
};

std::string hex2(unsigned value);
std::string hex4(unsigned value);
// "1000:0102" and the registers, for fault messages and the trace.
std::string describeRegisters(const Registers& r);

}  // namespace runner
