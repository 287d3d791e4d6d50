#include "runner/machine/machine.h"

#include <cstdio>

#include "runner/machine/command_tail.h"
#include "runner/machine/memory_map.h"

namespace runner {

namespace {

constexpr uint8_t breakpointOpcode = 0xCC;

}  // namespace

std::string hex2(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value & 0xFF);
  return text;
}

std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", value & 0xFFFF);
  return text;
}

std::string describeRegisters(const Registers& r) {
  char text[160];
  std::snprintf(text, sizeof text,
                "AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X BP=%04X SP=%04X DS=%04X ES=%04X SS=%04X FL=%04X", r.ax,
                r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.sp, r.ds, r.es, r.ss, r.flags);
  return text;
}

Machine::Machine(Host& host, RunOptions options) : host_(host), options_(std::move(options)) {}

ServiceLayer::ServiceLayer(Machine& machine) : machine_(machine) { machine.attach(*this); }
Cpu& ServiceLayer::cpu() { return machine_.cpu(); }
Host& ServiceLayer::host() { return machine_.host(); }
void ServiceLayer::fault(const std::string& what) { machine_.fault(what); }
void ServiceLayer::notServed(uint8_t interrupt, uint8_t function) {
  fault("INT " + hex2(interrupt) + " function " + hex2(function) + " is not served");
}

std::string Machine::checkProgramSize(size_t size) {
  if (size == 0) return "the file is empty";
  if (size > largestProgram)
    return "the file has " + std::to_string(size) + " bytes, more than a .COM program may (65280)";
  return {};
}

// The default stubs in a segment of INT 3 bytes: a program that runs into
// it anywhere else stops at once, where it landed.
void Machine::writeVectors() {
  const std::vector<uint8_t> fill(0x10000, breakpointOpcode);
  cpu_.write(linearOf(stubSegment, 0), fill.data(), fill.size());
  for (unsigned n = 0; n < 256; ++n) {
    const uint8_t stub[] = {0xCD, static_cast<uint8_t>(n), 0xCF};  // INT n; IRET
    cpu_.write(linearOf(stubSegment, stubOffset(n)), stub, sizeof stub);
    cpu_.pokeWord(n * 4, stubOffset(n));
    cpu_.pokeWord(n * 4 + 2, stubSegment);
  }
}

// INT 20h at 0, the top of memory at 2, the FCBs of the first two
// arguments at 5Ch and 6Ch, the command tail at 80h.
void Machine::writeProgramSegmentPrefix() {
  const uint32_t psp = linearOf(programSegment, 0);
  const uint8_t start[] = {0xCD, 0x20, 0x00, 0xA0};
  cpu_.write(psp, start, sizeof start);
  const auto& words = options_.arguments;
  std::string fcbs = fcbOf(words.empty() ? "" : words[0]) + std::string(4, '\0');
  fcbs += fcbOf(words.size() < 2 ? "" : words[1]) + std::string(8, '\0');
  cpu_.write(psp + 0x5C, fcbs.data(), fcbs.size());
  std::string tail = commandTail(options_.arguments);
  cpu_.poke(psp + 0x80, static_cast<uint8_t>(tail.size() - 1));
  cpu_.write(psp + 0x81, tail.data(), tail.size());
}

void Machine::load(const std::vector<uint8_t>& program) {
  writeVectors();
  lastTicks_ = host_.clock.ticks();
  cpu_.write(bdaAddress(bda::tickCount), &lastTicks_, 4);
  for (ServiceLayer* layer : layers_) layer->load();
  writeProgramSegmentPrefix();
  cpu_.write(linearOf(programSegment, 0x100), program.data(), program.size());
  for (Reg r : {Reg::cs, Reg::ds, Reg::es, Reg::ss}) cpu_.set(r, programSegment);
  cpu_.set(Reg::sp, 0xFFFE);  // a 0 word on the stack: RET reaches the INT 20h
  cpu_.pokeWord(linearOf(programSegment, 0xFFFE), 0);
  cpu_.set(Reg::ip, 0x100);
  cpu_.set(Reg::flags, 0x0202);
  lastSlice_ = host_.clock.microseconds();
}

void Machine::setBreakpoint(uint32_t linear, bool on) {
  std::erase(breakpoints_, linear);
  if (on) breakpoints_.push_back(linear);
  processor_.setBreakpoint(linear, on);
}

void Machine::requestStop() {
  stopAsked_ = true;
  processor_.requestStop();
}

bool Machine::vectorIsDefault(uint8_t vector) const {
  return cpu_.peekWord(vector * 4) == stubOffset(vector) && cpu_.peekWord(vector * 4 + 2) == stubSegment;
}

void Machine::enterHandler(uint8_t vector, uint16_t returnIp) {
  uint16_t flags = cpu_.get(Reg::flags);
  cpu_.push(flags);
  cpu_.push(cpu_.get(Reg::cs));
  cpu_.push(returnIp);
  cpu_.set(Reg::flags, flags & ~(cpu::flag::interrupt | cpu::flag::trap));
  enteredFrames_[enteredCount_++ % enteredFrames_.size()] = linearOf(cpu_.get(Reg::ss), cpu_.get(Reg::sp));
  cpu_.set(Reg::cs, cpu_.peekWord(vector * 4 + 2));
  cpu_.set(Reg::ip, cpu_.peekWord(vector * 4));
}

// The first end counts.
void Machine::finish(Stop stop, uint8_t exitCode, const std::string& message) {
  if (ended_) return;
  ended_ = true;
  outcome_ = {stop, exitCode, message, cpu_.registers(), {}};
}

void Machine::end(Stop stop, uint8_t exitCode, const std::string& message) {
  finish(stop, exitCode, message);
  leaving_ = true;
}

std::string Machine::serviceAddress() const {
  return hex4(cpu_.get(Reg::cs)).substr(0, 4) + ":" + hex4(faultIp_).substr(0, 4);
}

void Machine::fault(const std::string& what) { end(Stop::fault, 0, what + " at " + serviceAddress()); }

// INT n from the program (instructionIp: where its INT stands, or the
// faulting instruction): its own handler when it set one; the default
// stubs (and INT n inside them, reached by a handler chaining on) are
// served here. Anything else in the stubs' segment is a jump into it.
void Machine::interrupt(uint8_t number, uint16_t instructionIp) {
  const uint16_t ip = cpu_.get(Reg::ip);
  faultIp_ = instructionIp;
  leaving_ = false;
  if (cpu_.get(Reg::cs) == stubSegment) {
    for (const Return& r : returns_)
      if (instructionIp == r.offset) return r.service();
    if (!isStubEntry(instructionIp, number) || !chaining()) return fault("a jump into the BIOS's stubs");
  } else if (!vectorIsDefault(number)) {
    return enterHandler(number, ip);
  }
  serve(number);
}

// The INT n of vector n's stub, or of a return stub: the bytes CD n there.
bool Machine::isStubEntry(uint16_t ip, uint8_t number) const {
  const uint32_t at = linearOf(stubSegment, ip);
  return cpu_.peek(at) == 0xCD && cpu_.peek(at + 1) == number;
}

// A handler chaining on to the stub leaves on the stack the frame of the
// interrupt or far call that began the chain: one the machine pushed
// entering a handler, or a return to just after an INT or a CALL FAR. A
// program that jumped there has neither.
bool Machine::chaining() const {
  const uint32_t top = linearOf(cpu_.get(Reg::ss), cpu_.get(Reg::sp));
  for (uint32_t frame : enteredFrames_)
    if (frame == top) return true;
  const uint32_t back = linearOf(cpu_.peekWord(top + 2), cpu_.peekWord(top));
  const auto byteBefore = [&](uint32_t n) { return cpu_.peek(back - n); };
  const auto farCallThrough = [&](uint32_t n) { return byteBefore(n) == 0xFF && (byteBefore(n - 1) >> 3 & 7) == 3; };
  return byteBefore(2) == 0xCD || byteBefore(5) == 0x9A || farCallThrough(2) || farCallThrough(3) || farCallThrough(4);
}

bool Machine::callHandlersAgainAfter() {
  const uint16_t ip = cpu_.get(Reg::ip);
  cpu_.set(Reg::ip, faultIp_);
  for (ServiceLayer* layer : layers_) {
    if (layer->interruptWait()) {
      repeatAt_ = linearOf(cpu_.get(Reg::cs), faultIp_);
      leaving_ = true;
      return true;
    }
  }
  cpu_.set(Reg::ip, ip);
  return false;
}

void Machine::waitForKey() {
  cpu_.set(Reg::ip, faultIp_);
  repeatAt_ = linearOf(cpu_.get(Reg::cs), faultIp_);
  waiting_ = true;
  leaving_ = true;
}

void Machine::serve(uint8_t number) {
  repeating_ = repeatAt_ == linearOf(cpu_.get(Reg::cs), faultIp_);
  repeatAt_.reset();
  for (ServiceLayer* layer : layers_) layer->beginCall();
  if (host_.observer) host_.observer->call(number, cpu_.registers());
  if (!services_[number]) return fault("INT " + hex2(number) + " is not served");
  services_[number]();
  if (host_.observer && !leaving_) host_.observer->returned(number, cpu_.registers());
}

void Machine::setTicks(uint32_t ticks) {
  ticks %= ticksPerDay;
  tickShift_ = (ticks + ticksPerDay - host_.clock.ticks() % ticksPerDay) % ticksPerDay;
  lastTicks_ = ticks;
  cpu_.write(bdaAddress(bda::tickCount), &ticks, 4);
  cpu_.poke(bdaAddress(bda::midnightFlag), 0);
}

// The ticks that passed are owed to the program's INT 1Ch handler, a
// second's worth at most, when it had the vector at the last look already
// (a tick seen together with a new handler may have come before it);
// Ctrl-C three times ends the run.
bool Machine::keepTime() {
  uint32_t ticks = (host_.clock.ticks() + tickShift_) % ticksPerDay;
  const bool handler = !vectorIsDefault(0x1C);
  if (ticks < lastTicks_) cpu_.poke(bdaAddress(bda::midnightFlag), 1);
  if (ticks != lastTicks_) {
    cpu_.write(bdaAddress(bda::tickCount), &ticks, 4);
    if (handler && handlerAtLastLook_)
      ticksOwed_ = std::min<uint32_t>(ticksOwed_ + (ticks + ticksPerDay - lastTicks_) % ticksPerDay, 18);
  }
  lastTicks_ = ticks;
  handlerAtLastLook_ = handler;
  for (ServiceLayer* layer : layers_) layer->keepTime();
  if (!host_.input.stopRequested()) return true;
  end(Stop::userStop, 0, "stopped by Ctrl-C pressed three times");
  return false;
}

// The ports the layers answer, then the PC's chips; nothing else is there.
uint8_t Machine::portIn(uint16_t port) {
  for (ServiceLayer* layer : layers_)
    if (auto value = layer->portIn(port)) return *value;
  return pcPorts_.in(port).value_or(0xFF);
}

// The chips keep what they are written; a tone switched on rings the bell.
void Machine::portOut(uint16_t port, uint8_t value) {
  if (host_.ports) host_.ports->out(port, value);
  if (port == 0x61 && (value & 3) == 3) host_.output.bell();
  if (pcPorts_.out(port, value) || port == 0x3D9 || port == 0x20) return;
  for (uint16_t known : unknownPorts_)
    if (known == port) return;
  unknownPorts_.push_back(port);
  if (host_.observer) host_.observer->note("port " + hex4(port) + " is ignored");
}

}  // namespace runner
