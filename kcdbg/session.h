// One debugging session: the compiled program, the stepping engine that
// runs it on the program's host, the stops it came to and the
// breakpoints and watches the user set. Knows nothing of the screen.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kcdbg/loaded_program.h"
#include "runner/debug/debugger.h"

namespace kcdbg {

struct Breakpoint {
  uint16_t file = 0;
  uint32_t line = 0;
  std::string condition;  // "NAME op number", or empty
  uint32_t hitCount = 0;
};

class Session {
public:
  // root: drive C:; arguments: the program's command tail.
  Session(LoadedProgram program, runner::Host& host, std::string root, std::vector<std::string> arguments);

  const LoadedProgram& program() const { return program_; }
  // False when the source did not compile: nothing can run.
  bool runnable() const { return debugger_ != nullptr; }
  runner::debug::Debugger& debugger() { return *debugger_; }
  const runner::debug::Debugger& debugger() const { return *debugger_; }

  // Each runs the engine's command of the same name and keeps its stop;
  // the registers before it stay for comparison.
  using Command = std::function<runner::debug::DebugStop(runner::debug::Debugger&)>;
  const runner::debug::DebugStop& perform(const Command& command);
  // Loads the program anew, as at the start.
  const runner::debug::DebugStop& restart();
  const runner::debug::DebugStop& stop() const { return stop_; }
  // No command has run since the start or a restart.
  bool atStart() const { return atStart_; }
  // The user broke the last command (Ctrl-C).
  void markBroken() { broken_ = true; }
  bool broken() const { return broken_; }
  const runner::Registers& previousRegisters() const { return previous_; }

  // "" when done, else why not (the engine's words).
  std::string toggleBreakpoint(uint16_t file, uint32_t line);
  std::string setBreakpoint(const Breakpoint& breakpoint);
  const Breakpoint* breakpointAt(uint16_t file, uint32_t line) const;
  const std::vector<Breakpoint>& breakpoints() const { return breakpoints_; }
  std::string toggleWatch(const std::string& variable);

private:
  LoadedProgram program_;
  std::unique_ptr<runner::debug::Debugger> debugger_;
  runner::debug::DebugStop stop_;
  runner::Registers previous_;
  bool atStart_ = true, broken_ = false;
  std::vector<Breakpoint> breakpoints_;
};

}  // namespace kcdbg
