/*
 * Keeps the engine, its last stop and the registers before it in step with one another. Commands
 * go through perform, which saves the old registers, clears the state flags and stores the new
 * stop; restart builds on it. Breakpoints are held both here and in the engine, and the engine is
 * asked first. A program that did not compile has no engine, and the methods that need one then
 * return without effect.
 */
#include "kcdbg/session.h"

#include <algorithm>

namespace kcdbg {

using runner::debug::Debugger;
using runner::debug::DebugStop;

Session::Session(LoadedProgram program, runner::Host& host, std::string root, std::vector<std::string> arguments)
    : program_(std::move(program)) {
  // debugger_ stays null, which is what runnable() and the guards below test.
  if (program_.error) return;
  runner::RunOptions options{std::move(arguments), 0, true};
  debugger_ = std::make_unique<Debugger>(host, std::move(root), std::move(options), program_.com, program_.table);
  stop_ = debugger_->lastStop();
  // Equal sets at the start, so no register shows as changed.
  previous_ = stop_.registers;
}

const DebugStop& Session::perform(const Command& command) {
  if (!debugger_) return stop_;
  previous_ = stop_.registers;
  // Cleared before the command runs, so a markBroken called during it is kept.
  atStart_ = broken_ = false;
  stop_ = command(*debugger_);
  return stop_;
}

const DebugStop& Session::restart() {
  perform([](Debugger& d) { return d.restart(); });
  // perform left the registers of the old run here and cleared atStart_, so both are set after it.
  previous_ = stop_.registers;
  atStart_ = true;
  return stop_;
}

// The pointer goes into the vector: it holds only until a breakpoint is next set or cleared.
const Breakpoint* Session::breakpointAt(uint16_t file, uint32_t line) const {
  auto at = std::find_if(breakpoints_.begin(), breakpoints_.end(),
                         [&](const Breakpoint& b) { return b.file == file && b.line == line; });
  return at == breakpoints_.end() ? nullptr : &*at;
}

std::string Session::toggleBreakpoint(uint16_t file, uint32_t line) {
  if (!debugger_) return {};
  if (!breakpointAt(file, line)) return setBreakpoint({file, line, "", 0});
  debugger_->clearBreakpoint(file, line);
  std::erase_if(breakpoints_, [&](const Breakpoint& b) { return b.file == file && b.line == line; });
  return {};
}

// Set again on a line that has one: the new condition and count replace the old.
std::string Session::setBreakpoint(const Breakpoint& breakpoint) {
  if (!debugger_) return {};
  std::string why =
      debugger_->setBreakpoint(breakpoint.file, breakpoint.line, breakpoint.condition, breakpoint.hitCount);
  // A refusal leaves the list and any earlier breakpoint in it as they were.
  if (!why.empty()) return why;
  std::erase_if(breakpoints_,
                [&](const Breakpoint& b) { return b.file == breakpoint.file && b.line == breakpoint.line; });
  breakpoints_.push_back(breakpoint);
  return {};
}

// Watches are kept by the engine alone; there is no list of them here to keep in step.
std::string Session::toggleWatch(const std::string& variable) {
  if (!debugger_) return {};
  if (debugger_->watches(variable)) {
    debugger_->unwatchVariable(variable);
    return {};
  }
  return debugger_->watchVariable(variable);
}

}  // namespace kcdbg
