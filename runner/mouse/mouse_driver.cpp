// INT 33h: the mouse driver, on the state the host reports, in pixels of
// the 640x200 text grid.
#include "runner/mouse/mouse_driver.h"

#include <algorithm>

#include "runner/machine/machine.h"
#include "runner/machine/memory_map.h"

namespace runner {

namespace {

bool samePlace(const Mouse::State& a, const Mouse::State& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// A handler running keeps its way back.
void MouseDriver::reset() {
  std::optional<Registers> running = interrupted;
  *this = MouseDriver();
  interrupted = running;
}

void MouseDriver::setRange(bool horizontal, uint16_t low, uint16_t high) {
  if (low > high) std::swap(low, high);
  (horizontal ? minX_ : minY_) = low;
  (horizontal ? maxX_ : maxY_) = std::min<uint16_t>(high, horizontal ? 639 : 199);
}

uint16_t MouseDriver::clampX(uint16_t x) const { return std::clamp(x, minX_, maxX_); }
uint16_t MouseDriver::clampY(uint16_t y) const { return std::clamp(y, minY_, maxY_); }

uint16_t MouseDriver::x(const Mouse::State& state) const {
  return clampX(placedFrom_ && samePlace(*placedFrom_, state) ? placedX_ : state.x);
}

uint16_t MouseDriver::y(const Mouse::State& state) const {
  return clampY(placedFrom_ && samePlace(*placedFrom_, state) ? placedY_ : state.y);
}

void MouseDriver::place(const Mouse::State& state, uint16_t x, uint16_t y) {
  placedFrom_ = state;
  placedX_ = std::min<uint16_t>(x, 639);
  placedY_ = std::min<uint16_t>(y, 199);
}

uint16_t MouseDriver::buttons(const Mouse::State& state) {
  uint16_t held = state.buttons;
  for (int b = 0; b < 3; ++b) {
    if (state.button[b].presses != polledPresses_[b]) held |= static_cast<uint16_t>(1 << b);
    polledPresses_[b] = state.button[b].presses;
  }
  return held;
}

uint16_t MouseDriver::newCount(const Mouse::State& state, uint16_t button, bool presses) {
  const Mouse::Button& b = state.button[button];
  uint16_t& seen = (presses ? seenPresses_ : seenReleases_)[button];
  uint16_t count = static_cast<uint16_t>((presses ? b.presses : b.releases) - seen);
  seen = presses ? b.presses : b.releases;
  return count;
}

void MouseDriver::motion(const Mouse::State& state, int16_t& dx, int16_t& dy) {
  dx = static_cast<int16_t>(state.x - lastX_);
  dy = static_cast<int16_t>(state.y - lastY_);
  lastX_ = state.x;
  lastY_ = state.y;
}

void MouseDriver::setHandler(const Mouse::State& state, uint16_t mask, uint16_t segment, uint16_t offset) {
  handlerMask_ = mask & 0x7F;
  handlerSegment_ = segment;
  handlerOffset_ = offset;
  handlerSeen_ = state;
}

uint16_t MouseDriver::newEvents(const Mouse::State& state) {
  if (handlerMask_ == 0) return 0;
  uint16_t events = samePlace(state, handlerSeen_) ? 0 : mouse_event::moved;
  for (int b = 0; b < 3; ++b) {
    if (state.button[b].presses != handlerSeen_.button[b].presses) events |= mouse_event::pressed(b);
    if (state.button[b].releases != handlerSeen_.button[b].releases) events |= mouse_event::released(b);
  }
  handlerSeen_ = state;
  return events & handlerMask_;
}

// The handler is called far: AX the conditions, BX the buttons, CX and DX
// the position, SI and DI the motion counters; it returns to the driver's
// stub, which puts every register back.
bool MouseService::callHandler() {
  MouseDriver& driver = driver_;
  if (driver.interrupted) return false;
  const Mouse::State s = host().mouse.state();
  const uint16_t events = driver.newEvents(s);
  if (events == 0) return false;
  Cpu& cpu = this->cpu();
  driver.interrupted = cpu.registers();
  cpu.set(Reg::ax, events);
  cpu.set(Reg::bx, s.buttons);
  cpu.set(Reg::cx, driver.x(s));
  cpu.set(Reg::dx, driver.y(s));
  cpu.set(Reg::si, s.x);
  cpu.set(Reg::di, s.y);
  cpu.push(stubSegment);
  cpu.push(mouseReturnOffset);
  cpu.set(Reg::cs, driver.handlerSegment());
  cpu.set(Reg::ip, driver.handlerOffset());
  return true;
}

void MouseService::returnFromHandler() {
  if (!driver_.interrupted) return fault("a return to the mouse driver without a call");
  cpu().setRegisters(*driver_.interrupted);
  driver_.interrupted.reset();
}

namespace {

void reset(MouseService& m) {
  m.mouseDriver().reset();
  m.cpu().set(Reg::ax, 0xFFFF);  // a driver is there
  m.cpu().set(Reg::bx, 3);       // with three buttons
  m.video().engage();
}

void show(MouseService& m) { m.video().engage(); }
void leaveAsItIs(MouseService&) {}  // hide, cursor shapes, the mickey ratio

void position(MouseService& m) {
  Mouse::State s = m.host().mouse.state();
  m.cpu().set(Reg::bx, m.mouseDriver().buttons(s));
  m.cpu().set(Reg::cx, m.mouseDriver().x(s));
  m.cpu().set(Reg::dx, m.mouseDriver().y(s));
}

void place(MouseService& m) { m.mouseDriver().place(m.host().mouse.state(), reg(m, Reg::cx), reg(m, Reg::dx)); }  // 04h

// 05h and 06h: the buttons now, the count since the last call, where the last one was.
void buttonCount(MouseService& m, bool presses) {
  Mouse::State s = m.host().mouse.state();
  const uint16_t button = std::min<uint16_t>(reg(m, Reg::bx), 2);
  const Mouse::Button& b = s.button[button];
  m.cpu().set(Reg::ax, s.buttons);
  m.cpu().set(Reg::bx, m.mouseDriver().newCount(s, button, presses));
  m.cpu().set(Reg::cx, m.mouseDriver().clampX(presses ? b.pressX : b.releaseX));
  m.cpu().set(Reg::dx, m.mouseDriver().clampY(presses ? b.pressY : b.releaseY));
}

void presses(MouseService& m) { buttonCount(m, true); }
void releases(MouseService& m) { buttonCount(m, false); }
void horizontalRange(MouseService& m) { m.mouseDriver().setRange(true, reg(m, Reg::cx), reg(m, Reg::dx)); }
void verticalRange(MouseService& m) { m.mouseDriver().setRange(false, reg(m, Reg::cx), reg(m, Reg::dx)); }

void motion(MouseService& m) {
  int16_t dx = 0, dy = 0;
  m.mouseDriver().motion(m.host().mouse.state(), dx, dy);
  m.cpu().set(Reg::cx, static_cast<uint16_t>(dx));
  m.cpu().set(Reg::dx, static_cast<uint16_t>(dy));
}

void setHandler(MouseService& m) {  // 0Ch: CX the mask, ES:DX the handler
  m.mouseDriver().setHandler(m.host().mouse.state(), reg(m, Reg::cx), reg(m, Reg::es), reg(m, Reg::dx));
}

constexpr ServiceFunction<MouseService> mouseFunctions[] = {
    // clang-format off
    {0x00, reset},         {0x01, show},          {0x02, leaveAsItIs}, {0x03, position},
    {0x04, place},         {0x05, presses},       {0x06, releases},    {0x07, horizontalRange},
    {0x08, verticalRange}, {0x09, leaveAsItIs},   {0x0A, leaveAsItIs}, {0x0B, motion},
    {0x0C, setHandler},    {0x0F, leaveAsItIs},
    // clang-format on
};

void serveMouse(MouseService& m) { serveFrom(m, mouseFunctions, 0x33, static_cast<uint8_t>(reg(m, Reg::ax))); }

}  // namespace

MouseService::MouseService(Machine& machine, Video& video) : ServiceLayer(machine), video_(video) {
  machine.offer(0x33, [this] { serveMouse(*this); });
  machine.offerReturn(mouseReturnOffset, [this] { returnFromHandler(); });
}

// The driver's stub the handler returns to far: INT 33h there comes back
// to the driver, not to the program's vector.
void MouseService::load() {
  const uint8_t stub[] = {0xCD, 0x33};
  cpu().write(linearOf(stubSegment, mouseReturnOffset), stub, sizeof stub);
}

}  // namespace runner
