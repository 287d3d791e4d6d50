// The stepping engine: a program in the machine, stopped at will at its
// statements. It steps into and over statements, runs to a line, stops at
// line breakpoints (with a condition and a hit count) and when a watched
// variable changes, steps single instructions and loads the program again.
// Single-threaded and POSIX-free: a terminal debugger and a browser drive
// it the same way, one call per command.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runner/cpu/disassembler.h"
#include "runner/debug/condition.h"
#include "runner/debug/program_table.h"
#include "runner/dos/computer.h"
#include "runner/machine/machine.h"

namespace runner::debug {

// Where and why the program stands still.
struct DebugStop {
  enum class Kind : uint8_t {
    stepDone,        // a step or run to a line arrived, or a stop was requested
    breakpoint,      // a line breakpoint hit
    dataBreakpoint,  // a watched variable changed (message: which, from what to what)
    ended,           // the program ended: exitCode
    waitingForKey,   // a host that cannot block: the next command goes on
    fault,           // the run stopped: message
    refused,         // the command could not be done (message); nothing ran
  };
  Kind kind = Kind::stepDone;
  uint8_t exitCode = 0;
  std::string message;
  std::optional<Statement> statement;  // the one CS:IP stands in, when in the program
  Registers registers;                 // CS:IP among them
};

class Debugger {
public:
  // root: the host directory that is drive C:.
  Debugger(Host& host, std::string root, RunOptions options, std::vector<uint8_t> program, ProgramTable table);
  ~Debugger();
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  // To the start of the next statement reached, into a procedure on a call.
  DebugStop stepInto();
  // A call is one step: on to the next statement of this procedure (or its caller).
  DebugStop stepOver();
  DebugStop stepInstruction();
  DebugStop runToLine(uint16_t file, uint32_t line);
  DebugStop run();
  // Loads the program again from its bytes; breakpoints and watches stay.
  DebugStop restart();

  // "" when set; else why not. condition: "NAME op number" or "";
  // hitCount n: stops from the n-th hit on (0 and 1: every hit).
  std::string setBreakpoint(uint16_t file, uint32_t line, const std::string& condition = "", uint32_t hitCount = 0);
  void clearBreakpoint(uint16_t file, uint32_t line);
  // Stops when the variable's value changes; "" when set, else why not.
  std::string watchVariable(const std::string& name);
  void unwatchVariable(const std::string& name);
  bool watches(const std::string& name) const;

  // The variable's bytes in the program's segment, and a value written
  // there by the user (the bytes from the first, cut to its size); a
  // watch takes the new value as its own, so the write stops nothing.
  std::vector<uint8_t> bytesOf(const Variable& v) const;
  void writeBytes(const Variable& v, const std::vector<uint8_t>& bytes);

  // From a host's call during a run (output, the clock): the run stops
  // soon after, as a step done.
  void requestStop();

  // Where the program stands: the last command's stop, or the start's.
  const DebugStop& lastStop() const { return last_; }
  const Cpu& cpu() const;
  const Video& video() const;
  // The program ended (or faulted): only a restart goes on.
  bool ended() const { return ended_; }

private:
  struct LineBreakpoint {
    Statement statement;
    std::optional<Condition> condition;
    uint32_t hitCount;
    uint32_t hits = 0;
  };
  struct Watched {
    Variable variable;
    uint16_t value = 0;
    int number = 0;  // the machine's watch
  };

  void start();
  int addWatch(const Variable& v);
  std::optional<DebugStop> afterStep(const Outcome& o);
  std::optional<DebugStop> resumeUntil(const std::function<bool(const Outcome&)>& arrived);
  std::optional<DebugStop> resumeTo(std::vector<uint32_t> linears, const std::function<bool(const Outcome&)>& arrived);
  std::optional<DebugStop> onPause(const Outcome& o);
  bool breakpointStops(uint32_t linear);
  std::optional<DebugStop> changedWatch();
  bool userBreakpointAt(uint32_t linear) const;
  void setTemporary(std::vector<uint32_t> linears);
  cpu::Disassembly instructionHere() const;
  DebugStop report(DebugStop::Kind kind, std::string message = "");
  DebugStop finished(const Outcome& o);

  Host& host_;
  std::string root_;
  RunOptions options_;
  std::vector<uint8_t> program_;
  ProgramTable table_;
  std::unique_ptr<Computer> target_;  // made anew at a restart
  std::vector<LineBreakpoint> breakpoints_;
  std::vector<Watched> watched_;
  std::vector<uint32_t> temporary_;
  DebugStop last_;
  bool ended_ = false;
};

}  // namespace runner::debug
