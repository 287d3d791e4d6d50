#include "runner/debug/debugger.h"

#include <algorithm>

#include "runner/machine/memory_map.h"

namespace runner::debug {

namespace {

constexpr size_t longestInstruction = 15;

uint32_t programLinear(uint16_t offset) { return linearOf(programSegment, offset); }

}  // namespace

Debugger::Debugger(Host& host, std::string root, RunOptions options, std::vector<uint8_t> program, ProgramTable table)
    : host_(host),
      root_(std::move(root)),
      options_(std::move(options)),
      program_(std::move(program)),
      table_(std::move(table)) {
  start();
}

Debugger::~Debugger() = default;

const Cpu& Debugger::cpu() const { return target_->machine().cpu(); }

const Video& Debugger::video() const { return target_->video(); }

// A fresh machine with the program loaded, the breakpoints and watches set in it.
void Debugger::start() {
  target_ = std::make_unique<Computer>(host_, root_, options_);
  Machine& m = target_->machine();
  m.load(program_);
  for (LineBreakpoint& b : breakpoints_) {
    b.hits = 0;
    m.setBreakpoint(programLinear(b.statement.begin), true);
  }
  for (Watched& w : watched_) {
    w.number = addWatch(w.variable);
    w.value = valueOf(cpu(), w.variable);
  }
  temporary_.clear();
  ended_ = false;
  last_ = report(DebugStop::Kind::stepDone);
}

void Debugger::requestStop() { target_->machine().requestStop(); }

DebugStop Debugger::restart() {
  start();
  return last_;
}

DebugStop Debugger::stepInstruction() {
  if (ended_) return last_;
  if (auto stop = afterStep(target_->machine().step())) return *stop;
  return report(DebugStop::Kind::stepDone);
}

// One instruction, then on to any statement's start: from a DOS call or the
// stubs too, the program is where it stops.
DebugStop Debugger::stepInto() {
  if (ended_) return last_;
  if (auto stop = afterStep(target_->machine().step())) return *stop;
  if (cpu().get(Reg::cs) == programSegment && table_.startsStatement(cpu().get(Reg::ip)))
    return report(DebugStop::Kind::stepDone);
  std::vector<uint32_t> starts;
  for (const Statement& s : table_.statements)
    if (s.begin < s.end) starts.push_back(programLinear(s.begin));
  auto stop = resumeTo(std::move(starts), [&](const Outcome& o) {
    return std::find(temporary_.begin(), temporary_.end(), o.pause.address) != temporary_.end();
  });
  return stop ? *stop : report(DebugStop::Kind::stepDone);
}

// Instruction by instruction to the next statement's start; a call runs
// until it returns to the instruction after it with SP where it was, so
// that a procedure calling itself comes back to this level only.
DebugStop Debugger::stepOver() {
  if (ended_) return last_;
  do {
    const cpu::Disassembly here = instructionHere();
    if (here.text.rfind("call", 0) == 0) {
      const uint16_t sp = cpu().get(Reg::sp);
      const uint32_t back = linearOf(cpu().get(Reg::cs), static_cast<uint16_t>(cpu().get(Reg::ip) + here.length));
      auto stop = resumeTo({back}, [&](const Outcome& o) { return o.pause.address == back && o.registers.sp == sp; });
      if (stop) return *stop;
    } else if (auto stop = afterStep(target_->machine().step())) {
      return *stop;
    }
  } while (cpu().get(Reg::cs) != programSegment || !table_.startsStatement(cpu().get(Reg::ip)));
  return report(DebugStop::Kind::stepDone);
}

DebugStop Debugger::runToLine(uint16_t file, uint32_t line) {
  const Statement* s = table_.firstOnLine(file, line);
  if (!s)
    return {DebugStop::Kind::refused, 0, "no code on line " + std::to_string(line), last_.statement, last_.registers};
  if (ended_) return last_;
  const uint32_t at = programLinear(s->begin);
  auto stop = resumeTo({at}, [&](const Outcome& o) { return o.pause.address == at; });
  return stop ? *stop : report(DebugStop::Kind::stepDone);
}

DebugStop Debugger::run() {
  if (ended_) return last_;
  return *resumeUntil([](const Outcome&) { return false; });
}

std::string Debugger::setBreakpoint(uint16_t file, uint32_t line, const std::string& condition, uint32_t hitCount) {
  const Statement* s = table_.firstOnLine(file, line);
  if (!s) return "no code on line " + std::to_string(line);
  LineBreakpoint b{*s, std::nullopt, hitCount};
  if (!condition.empty()) {
    std::string error;
    b.condition = Condition::parse(condition, table_, error);
    if (!error.empty()) return error;
  }
  clearBreakpoint(file, line);
  breakpoints_.push_back(std::move(b));
  target_->machine().setBreakpoint(programLinear(s->begin), true);
  return {};
}

void Debugger::clearBreakpoint(uint16_t file, uint32_t line) {
  const Statement* s = table_.firstOnLine(file, line);
  if (!s) return;
  std::erase_if(breakpoints_, [&](const LineBreakpoint& b) { return b.statement.begin == s->begin; });
  const uint32_t at = programLinear(s->begin);
  if (std::find(temporary_.begin(), temporary_.end(), at) == temporary_.end())
    target_->machine().setBreakpoint(at, false);
}

std::string Debugger::watchVariable(const std::string& name) {
  const Variable* v = table_.variable(name);
  if (!v) return "no variable " + name;
  if (v->size != 1 && v->size != 2) return name + " is no byte or word variable";
  if (watches(name)) return {};
  watched_.push_back({*v, valueOf(cpu(), *v), addWatch(*v)});
  return {};
}

void Debugger::unwatchVariable(const std::string& name) {
  const Variable* v = table_.variable(name);
  if (!v) return;
  std::erase_if(watched_, [&](const Watched& w) {
    if (w.variable.address != v->address) return false;
    target_->machine().removeWatch(w.number);
    return true;
  });
}

bool Debugger::watches(const std::string& name) const {
  const Variable* v = table_.variable(name);
  return v && std::any_of(watched_.begin(), watched_.end(),
                          [&](const Watched& w) { return w.variable.address == v->address; });
}

int Debugger::addWatch(const Variable& v) {
  return target_->machine().addWatch(programLinear(v.address), programLinear(v.address + v.size),
                                     cpu::WatchKind::writes);
}

std::vector<uint8_t> Debugger::bytesOf(const Variable& v) const {
  std::vector<uint8_t> bytes(v.size);
  cpu().read(programLinear(v.address), bytes.data(), bytes.size());
  return bytes;
}

void Debugger::writeBytes(const Variable& v, const std::vector<uint8_t>& bytes) {
  Cpu& memory = target_->machine().cpu();
  memory.write(programLinear(v.address), bytes.data(), std::min<size_t>(bytes.size(), v.size));
  for (Watched& w : watched_) w.value = valueOf(cpu(), w.variable);
}

// What a single step came to: nothing to tell (nullopt), or the end, a
// wait, a watched variable that changed.
std::optional<DebugStop> Debugger::afterStep(const Outcome& o) {
  if (o.stop != Stop::paused) return finished(o);
  if (o.pause.why == Pause::Why::watch) return changedWatch();
  return std::nullopt;
}

// Resumes until arrived says the pause is the caller's (nullopt), or a stop
// to tell comes first.
std::optional<DebugStop> Debugger::resumeUntil(const std::function<bool(const Outcome&)>& arrived) {
  for (;;) {
    const Outcome o = target_->machine().resume();
    if (o.stop != Stop::paused) return finished(o);
    if (o.pause.why == Pause::Why::breakpoint && arrived(o)) return std::nullopt;
    if (auto stop = onPause(o)) return stop;
  }
}

// resumeUntil with the engine's own breakpoints at linears for the time of it.
std::optional<DebugStop> Debugger::resumeTo(std::vector<uint32_t> linears,
                                            const std::function<bool(const Outcome&)>& arrived) {
  setTemporary(std::move(linears));
  auto stop = resumeUntil(arrived);
  setTemporary({});
  return stop;
}

// A pause of the run: a line breakpoint that stops, a variable that changed,
// a stop request; anything else goes on.
std::optional<DebugStop> Debugger::onPause(const Outcome& o) {
  switch (o.pause.why) {
  case Pause::Why::breakpoint:
    if (breakpointStops(o.pause.address)) return report(DebugStop::Kind::breakpoint);
    return std::nullopt;
  case Pause::Why::watch: return changedWatch();
  default: return report(DebugStop::Kind::stepDone);
  }
}

// Counts a hit of the line breakpoint at linear when its condition holds;
// true from its hit count on.
bool Debugger::breakpointStops(uint32_t linear) {
  for (LineBreakpoint& b : breakpoints_) {
    if (programLinear(b.statement.begin) != linear) continue;
    if (b.condition && !b.condition->holds(cpu())) continue;
    if (++b.hits >= b.hitCount) return true;
  }
  return false;
}

// A data breakpoint when a watched variable's value is not what it was;
// every watched value is taken anew.
std::optional<DebugStop> Debugger::changedWatch() {
  std::string changes;
  for (Watched& w : watched_) {
    const uint16_t now = valueOf(cpu(), w.variable);
    if (now != w.value)
      changes += (changes.empty() ? "" : ", ") + w.variable.name + " " + hex4(w.value) + " -> " + hex4(now);
    w.value = now;
  }
  if (changes.empty()) return std::nullopt;
  return report(DebugStop::Kind::dataBreakpoint, changes);
}

// The engine's own breakpoints of a command: the old ones off (a user's
// breakpoint at the same place stays), the new ones on.
void Debugger::setTemporary(std::vector<uint32_t> linears) {
  Machine& m = target_->machine();
  for (uint32_t at : temporary_) m.setBreakpoint(at, userBreakpointAt(at));
  temporary_ = std::move(linears);
  for (uint32_t at : temporary_) m.setBreakpoint(at, true);
}

bool Debugger::userBreakpointAt(uint32_t linear) const {
  return std::any_of(breakpoints_.begin(), breakpoints_.end(),
                     [&](const LineBreakpoint& b) { return programLinear(b.statement.begin) == linear; });
}

// The instruction at CS:IP.
cpu::Disassembly Debugger::instructionHere() const {
  uint8_t bytes[longestInstruction];
  cpu().read(linearOf(cpu().get(Reg::cs), cpu().get(Reg::ip)), bytes, sizeof bytes);
  return cpu::disassemble(bytes, sizeof bytes, cpu().get(Reg::ip));
}

// The stop as it stands now.
DebugStop Debugger::report(DebugStop::Kind kind, std::string message) {
  DebugStop stop{kind, 0, std::move(message), std::nullopt, cpu().registers()};
  if (stop.registers.cs == programSegment)
    if (const Statement* s = table_.statementAt(stop.registers.ip)) stop.statement = *s;
  last_ = stop;
  return stop;
}

// A run that returned without a pause: it waits for a key, or it ended.
DebugStop Debugger::finished(const Outcome& o) {
  if (o.stop == Stop::waitingForKey) return report(DebugStop::Kind::waitingForKey, o.message);
  ended_ = true;
  const bool byDos = o.stop == Stop::exited || o.stop == Stop::divideOverflow || o.stop == Stop::breakAbort;
  DebugStop stop = report(byDos ? DebugStop::Kind::ended : DebugStop::Kind::fault, o.message);
  stop.exitCode = o.exitCode;
  stop.registers = o.registers;
  // A fault stands at the instruction it names, which IP may have passed (HLT).
  if (o.stop == Stop::fault && stop.registers.cs == programSegment) {
    const Statement* s = table_.statementAt(target_->machine().serviceIp());
    stop.statement = s ? std::optional(*s) : std::nullopt;
  }
  last_ = stop;
  return stop;
}

}  // namespace runner::debug
