// The DOS machine: a .COM program loaded after its PSP in the engine's
// megabyte, with the vector table, the BIOS data area and video memory kept
// where DOS and the BIOS keep them. Interrupts go through the vector table:
// a vector still at its default stub is served here, one the program set is
// entered as the CPU would. Everything that differs between a test and a
// real run comes from the host.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runner/console.h"
#include "runner/cpu.h"
#include "runner/dos_files.h"
#include "runner/dos_memory.h"
#include "runner/file_search.h"
#include "runner/machine_host.h"
#include "runner/memory_map.h"
#include "runner/mouse_driver.h"
#include "runner/video.h"

namespace runner {

// How a run ended.
// DOS itself ends a program at a divide overflow and at Ctrl-C (the
// default INT 23h); kcrun tells those ends apart from an exit.
enum class Stop { exited, divideOverflow, breakAbort, fault, inputEnded, userStop, instructionLimit };

struct Outcome {
  Stop stop = Stop::fault;
  uint8_t exitCode = 0;  // the program's, when it exited
  std::string message;   // what stopped it otherwise, with CS:IP
  Registers registers;   // at the end
};

struct RunOptions {
  std::filesystem::path root;          // drive C:, the program's directory
  std::vector<std::string> arguments;  // the command tail's words
  uint64_t maxInstructions = 0;        // 0: no limit
  bool timeSlices = true;              // return to the host every 16 ms
};

// Thrown inside a service to leave it: the run ended, or the service
// handed control to a program's handler. Never leaves Machine::interrupt.
struct ServiceExit {};

class Machine {
public:
  Machine(Host& host, RunOptions options);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Why a program of size bytes cannot be run ("" when it can).
  static std::string checkProgramSize(size_t size);
  Outcome run(const std::vector<uint8_t>& program);

  // For the services.
  Cpu& cpu() { return cpu_; }
  Host& host() { return host_; }
  DosFiles& files() { return files_; }
  DosMemory& memory() { return memory_; }
  FileSearch& search() { return search_; }
  Video& video() { return video_; }
  Console& console() { return console_; }
  MouseDriver& mouseDriver() { return mouseDriver_; }
  uint32_t dta() const { return linearOf(dtaSegment_, dtaOffset_); }
  uint16_t dtaSegment() const { return dtaSegment_; }
  uint16_t dtaOffset() const { return dtaOffset_; }
  void setDta(uint16_t segment, uint16_t offset) {
    dtaSegment_ = segment;
    dtaOffset_ = offset;
  }
  uint16_t serviceIp() const { return faultIp_; }  // of the INT being served
  std::string serviceAddress() const;              // its CS:IP, "1000:0102"
  void setLastExitCode(uint8_t code) { lastExitCode_ = code; }
  uint8_t lastExitCode() const { return lastExitCode_; }
  bool breakChecking() const { return breakChecking_; }
  void setBreakChecking(bool on) { breakChecking_ = on; }

  // Ends the run (the program's exit, or kcrun's own reasons) and leaves the service.
  [[noreturn]] void end(Stop stop, uint8_t exitCode, const std::string& message = "");
  // A fault naming what at the CS:IP of the instruction that caused it.
  [[noreturn]] void fault(const std::string& what);
  // Enters the program's handler of vector as INT does, to return to CS:returnIp.
  void enterHandler(uint8_t vector, uint16_t returnIp);
  bool vectorIsDefault(uint8_t vector) const;
  // In a wait: the mouse's event handler, when due, is entered with the call
  // to be made again after it, and the service is left.
  void callMouseHandlerAgainAfter();
  // Keeps the tick count and the keys current; called in waits and slices.
  void keepTime();
  uint32_t ticks() const { return lastTicks_; }
  void setTicks(uint32_t ticks);  // INT 1Ah 01h: the count goes on from there

private:
  void load(const std::vector<uint8_t>& program);
  void writeVectors();
  void writeBiosData();
  void writeProgramSegmentPrefix();
  void interrupt(uint8_t number);
  void serve(uint8_t number);
  void slice();
  void runCpu(uint64_t count);
  void runSlices();
  uint8_t portIn(uint16_t port);
  void portOut(uint16_t port, uint8_t value);

  Host& host_;
  RunOptions options_;
  Cpu cpu_;
  DosFiles files_;
  DosMemory memory_;
  FileSearch search_;
  Video video_;
  Console console_;
  MouseDriver mouseDriver_;
  uint16_t dtaSegment_ = 0, dtaOffset_ = 0;
  uint8_t lastExitCode_ = 0;
  bool breakChecking_ = false;
  bool ended_ = false;
  Outcome outcome_;
  uint16_t faultIp_ = 0;  // the IP of the INT being served
  bool retraceBit_ = false;
  uint32_t lastTicks_ = 0;
  uint32_t tickShift_ = 0;  // what 1Ah 01h added to the clock's count
  std::vector<uint16_t> unknownPorts_;
};

std::string hex2(unsigned value);
std::string hex4(unsigned value);
// "1000:0102" and the registers, for fault messages and the trace.
std::string describeRegisters(const Registers& r);

}  // namespace runner
