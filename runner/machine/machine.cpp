#include "runner/machine.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "runner/memory_map.h"
#include "runner/services.h"

namespace runner {

namespace {

constexpr uint16_t interruptFlag = 0x0200, trapFlag = 0x0100;
constexpr auto sliceLength = std::chrono::milliseconds(16);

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

Machine::Machine(Host& host, RunOptions options)
    : host_(host),
      options_(std::move(options)),
      files_(options_.root),
      memory_(programSegment, memoryTop),
      video_(cpu_),
      console_(*this) {
  video_.attach(host_.screen);
}

std::string Machine::checkProgramSize(size_t size) {
  if (size == 0) return "the file is empty";
  if (size > largestProgram)
    return "the file has " + std::to_string(size) + " bytes, more than a .COM program may (65280)";
  return {};
}

void Machine::writeVectors() {
  for (unsigned n = 0; n < 256; ++n) {
    const uint8_t stub[] = {0xCD, static_cast<uint8_t>(n), 0xCF};  // INT n; IRET
    cpu_.write(linearOf(stubSegment, stubOffset(n)), stub, sizeof stub);
    cpu_.pokeWord(n * 4, stubOffset(n));
    cpu_.pokeWord(n * 4 + 2, stubSegment);
  }
  const uint8_t mouseReturn[] = {0xCD, 0x33};
  cpu_.write(linearOf(stubSegment, mouseReturnOffset), mouseReturn, sizeof mouseReturn);
}

void Machine::writeBiosData() {
  cpu_.pokeWord(bdaAddress(bda::equipment), 0x0021);  // 80x25 colour, a keyboard
  cpu_.pokeWord(bdaAddress(bda::memoryKilobytes), 640);
  cpu_.pokeWord(bdaAddress(bda::keyHead), bda::keyBufferStart);
  cpu_.pokeWord(bdaAddress(bda::keyTail), bda::keyBufferStart);
  cpu_.pokeWord(bdaAddress(bda::bufferStartPointer), bda::keyBufferStart);
  cpu_.pokeWord(bdaAddress(bda::bufferEndPointer), bda::keyBufferEnd);
  cpu_.pokeWord(bdaAddress(bda::crtcPort), 0x3D4);
  lastTicks_ = host_.clock.ticks();
  cpu_.write(bdaAddress(bda::tickCount), &lastTicks_, 4);
  video_.reset();
}

// INT 20h at 0, the top of memory at 2, the command tail at 80h.
void Machine::writeProgramSegmentPrefix() {
  const uint32_t psp = linearOf(programSegment, 0);
  const uint8_t start[] = {0xCD, 0x20, 0x00, 0xA0};
  cpu_.write(psp, start, sizeof start);
  std::string tail = commandTail(options_.arguments);
  cpu_.poke(psp + 0x80, static_cast<uint8_t>(tail.size() - 1));
  cpu_.write(psp + 0x81, tail.data(), tail.size());
}

void Machine::load(const std::vector<uint8_t>& program) {
  writeVectors();
  writeBiosData();
  writeProgramSegmentPrefix();
  cpu_.write(linearOf(programSegment, 0x100), program.data(), program.size());
  for (Reg r : {Reg::cs, Reg::ds, Reg::es, Reg::ss}) cpu_.set(r, programSegment);
  cpu_.set(Reg::sp, 0xFFFE);  // a 0 word on the stack: RET reaches the INT 20h
  cpu_.pokeWord(linearOf(programSegment, 0xFFFE), 0);
  cpu_.set(Reg::ip, 0x100);
  cpu_.set(Reg::flags, 0x0202);
  setDta(programSegment, 0x80);
  cpu_.onInterrupt([this](uint8_t n) { interrupt(n); });
  cpu_.onPorts([this](uint16_t port) { return portIn(port); }, [this](uint16_t port, uint8_t v) { portOut(port, v); });
}

bool Machine::vectorIsDefault(uint8_t vector) const {
  return cpu_.peekWord(vector * 4) == stubOffset(vector) && cpu_.peekWord(vector * 4 + 2) == stubSegment;
}

void Machine::enterHandler(uint8_t vector, uint16_t returnIp) {
  uint16_t flags = cpu_.get(Reg::flags);
  cpu_.push(flags);
  cpu_.push(cpu_.get(Reg::cs));
  cpu_.push(returnIp);
  cpu_.set(Reg::flags, flags & ~(interruptFlag | trapFlag));
  cpu_.set(Reg::cs, cpu_.peekWord(vector * 4 + 2));
  cpu_.set(Reg::ip, cpu_.peekWord(vector * 4));
}

void Machine::end(Stop stop, uint8_t exitCode, const std::string& message) {
  if (!ended_) {
    ended_ = true;
    outcome_.stop = stop;
    outcome_.exitCode = exitCode;
    outcome_.message = message;
    outcome_.registers = cpu_.registers();
  }
  cpu_.stop();
  throw ServiceExit{};
}

std::string Machine::serviceAddress() const {
  return hex4(cpu_.get(Reg::cs)).substr(0, 4) + ":" + hex4(faultIp_).substr(0, 4);
}

void Machine::fault(const std::string& what) { end(Stop::fault, 0, what + " at " + serviceAddress()); }

// INT n from the program: its own handler when it set one; the default
// stubs (and INT n inside them, reached by a handler chaining on) are
// served here. A CPU fault leaves IP at the instruction, INT n past it.
void Machine::interrupt(uint8_t number) {
  const uint16_t ip = cpu_.get(Reg::ip);
  const bool exception = number == 0 && cpu_.peek(linearOf(cpu_.get(Reg::cs), ip)) != 0xCD;
  faultIp_ = exception ? ip : static_cast<uint16_t>(ip - 2);
  try {
    if (cpu_.get(Reg::cs) == stubSegment && ip == mouseReturnOffset + 2) return returnFromMouseHandler(*this);
    if (cpu_.get(Reg::cs) != stubSegment && !vectorIsDefault(number)) {
      enterHandler(number, ip);
      return;
    }
    serve(number);
  } catch (const ServiceExit&) {
  }
}

void Machine::callMouseHandlerAgainAfter() {
  const uint16_t ip = cpu_.get(Reg::ip);
  cpu_.set(Reg::ip, faultIp_);
  if (!callMouseHandler(*this)) return cpu_.set(Reg::ip, ip);
  throw ServiceExit{};
}

void Machine::serve(uint8_t number) {
  console_.beginCall();
  if (host_.observer) host_.observer->call(number, cpu_.registers());
  serveInterrupt(*this, number);
}

void Machine::setTicks(uint32_t ticks) {
  ticks %= ticksPerDay;
  tickShift_ = (ticks + ticksPerDay - host_.clock.ticks() % ticksPerDay) % ticksPerDay;
  lastTicks_ = ticks;
  cpu_.write(bdaAddress(bda::tickCount), &ticks, 4);
  cpu_.poke(bdaAddress(bda::midnightFlag), 0);
}

void Machine::keepTime() {
  uint32_t ticks = (host_.clock.ticks() + tickShift_) % ticksPerDay;
  if (ticks < lastTicks_) cpu_.poke(bdaAddress(bda::midnightFlag), 1);
  if (ticks != lastTicks_) cpu_.write(bdaAddress(bda::tickCount), &ticks, 4);
  lastTicks_ = ticks;
  console_.pumpKeys();
  if (host_.input.stopRequested()) {
    try {
      end(Stop::userStop, 0, "stopped by Ctrl-C pressed three times");
    } catch (const ServiceExit&) {
    }
  }
}

// Between slices: time, keys, the screen, and the program's INT 1Ch when
// the tick moved and interrupts are on.
void Machine::slice() {
  uint32_t before = lastTicks_;
  keepTime();
  if (ended_) return;
  video_.noticeDirectWrites();
  if (host_.screen) host_.screen->refresh(video_, false);
  if (lastTicks_ != before && !vectorIsDefault(0x1C) && (cpu_.get(Reg::flags) & interruptFlag))
    enterHandler(0x1C, cpu_.get(Reg::ip));
  callMouseHandler(*this);
}

// An engine error not caused by a service ends the run as a fault at the instruction.
void Machine::runCpu(uint64_t count) {
  std::string error = cpu_.run(count);
  if (error.empty() || ended_) return;
  faultIp_ = cpu_.get(Reg::ip);
  try {
    fault(error);
  } catch (const ServiceExit&) {
  }
}

void Machine::runSlices() {
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread timer([&] {
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, sliceLength, [&] { return done; })) {
      cpu_.stop();
    }
  });
  while (!ended_) {
    runCpu(0);
    if (!ended_) slice();
  }
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  wake.notify_one();
  timer.join();
}

Outcome Machine::run(const std::vector<uint8_t>& program) {
  if (!cpu_.ready()) return {Stop::fault, 0, "the x86 engine cannot start", {}};
  load(program);
  if (options_.timeSlices && options_.maxInstructions == 0) {
    runSlices();
  } else {
    runCpu(options_.maxInstructions);
    if (!ended_)
      outcome_ = {Stop::instructionLimit,
                  0,
                  "no exit within " + std::to_string(options_.maxInstructions) + " instructions",
                  {}};
  }
  video_.noticeDirectWrites();
  if (outcome_.stop == Stop::instructionLimit) outcome_.registers = cpu_.registers();
  return outcome_;
}

// 3DAh: the retrace bit toggles at each read, so waiting loops end; 60h:
// the last key's scan code.
uint8_t Machine::portIn(uint16_t port) {
  if (port == 0x3DA) {
    retraceBit_ = !retraceBit_;
    return retraceBit_ ? 0x09 : 0x00;
  }
  if (port == 0x60) return console_.lastScanCode();
  if (port == 0x61) return 0x20;
  return 0xFF;
}

// The timer and speaker ports are accepted; a tone switched on rings the bell.
void Machine::portOut(uint16_t port, uint8_t value) {
  if (host_.ports) host_.ports->out(port, value);
  if ((port >= 0x40 && port <= 0x43) || port == 0x3D4 || port == 0x3D5 || port == 0x3D9 || port == 0x20) return;
  if (port == 0x61) {
    if ((value & 3) == 3) host_.output.bell();
    return;
  }
  for (uint16_t known : unknownPorts_)
    if (known == port) return;
  unknownPorts_.push_back(port);
  if (host_.observer) host_.observer->note("port " + hex4(port) + " is ignored");
}

}  // namespace runner
