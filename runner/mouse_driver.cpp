// INT 33h: the mouse driver, on the state the host reports, in pixels of
// the 640x200 text grid.
#include "runner/mouse_driver.h"

#include <algorithm>

#include "runner/machine.h"
#include "runner/services.h"

namespace runner {

// Assigning a default-constructed object brings back the initializers in the class, so a field
// added there is reset without a change here.
void MouseDriver::reset() { *this = MouseDriver(); }

void MouseDriver::setRange(bool horizontal, uint16_t low, uint16_t high) {
  // std::clamp needs a lower bound no greater than the upper one, so bounds given in reverse are
  // exchanged: 500 and 100 keep the pointer within 100 to 500.
  if (low > high) std::swap(low, high);
  (horizontal ? minX_ : minY_) = low;
  (horizontal ? maxX_ : maxY_) = std::min<uint16_t>(high, horizontal ? 639 : 199);
}

uint16_t MouseDriver::clampX(uint16_t x) const { return std::clamp(x, minX_, maxX_); }
uint16_t MouseDriver::clampY(uint16_t y) const { return std::clamp(y, minY_, maxY_); }

// The host's totals only run on; the count is the total less the one remembered at the last call,
// kept apart for each button and for presses and releases. With 5 presses and 3 seen it returns 2,
// and asked again at once, 0. The button must be 0 to 2, as it indexes arrays of three.
uint16_t MouseDriver::newCount(const Mouse::State& state, uint16_t button, bool presses) {
  const Mouse::Button& b = state.button[button];
  uint16_t& seen = (presses ? seenPresses_ : seenReleases_)[button];
  // The cast back to 16 bits keeps the difference right across a wrap: a total of 1 after 65535
  // seen gives 2.
  uint16_t count = static_cast<uint16_t>((presses ? b.presses : b.releases) - seen);
  seen = presses ? b.presses : b.releases;
  return count;
}

// Takes the host's position unclamped, so motion is still reported while the pointer is held at
// the edge of its range. Each call moves the origin; x going from 100 to 90 gives -10 once.
void MouseDriver::motion(const Mouse::State& state, int16_t& dx, int16_t& dy) {
  dx = static_cast<int16_t>(state.x - lastX_);
  dy = static_cast<int16_t>(state.y - lastY_);
  lastX_ = state.x;
  lastY_ = state.y;
}

namespace {

uint16_t reg(Machine& m, Reg r) { return m.cpu().get(r); }

void reset(Machine& m) {
  m.mouseDriver().reset();
  m.cpu().set(Reg::ax, 0xFFFF);  // a driver is there
  m.cpu().set(Reg::bx, 3);       // with three buttons
  m.video().engage();
}

void show(Machine& m) { m.video().engage(); }
// Listed in the table so that these functions count as served and do not end in serveMouse's
// fault.
void leaveAsItIs(Machine&) {}  // hide, warp, cursor shapes, the event handler, the mickey ratio

void position(Machine& m) {
  Mouse::State s = m.host().mouse.state();
  m.cpu().set(Reg::bx, s.buttons);
  // The range limits only what is reported: with 100 to 500 set, a host x of 620 reads as 500 and
  // the host's state stays as it was.
  m.cpu().set(Reg::cx, m.mouseDriver().clampX(s.x));
  m.cpu().set(Reg::dx, m.mouseDriver().clampY(s.y));
}

// 05h and 06h: the buttons now, the count since the last call, where the last one was.
void buttonCount(Machine& m, bool presses) {
  Mouse::State s = m.host().mouse.state();
  // BX is input here and the count on return, so it is read before it is set. Numbers above 2 are
  // taken as 2 to stay inside the three-button arrays.
  const uint16_t button = std::min<uint16_t>(reg(m, Reg::bx), 2);
  const Mouse::Button& b = s.button[button];
  m.cpu().set(Reg::ax, s.buttons);
  m.cpu().set(Reg::bx, m.mouseDriver().newCount(s, button, presses));
  m.cpu().set(Reg::cx, m.mouseDriver().clampX(presses ? b.pressX : b.releaseX));
  m.cpu().set(Reg::dx, m.mouseDriver().clampY(presses ? b.pressY : b.releaseY));
}

void presses(Machine& m) { buttonCount(m, true); }
void releases(Machine& m) { buttonCount(m, false); }
void horizontalRange(Machine& m) { m.mouseDriver().setRange(true, reg(m, Reg::cx), reg(m, Reg::dx)); }
void verticalRange(Machine& m) { m.mouseDriver().setRange(false, reg(m, Reg::cx), reg(m, Reg::dx)); }

void motion(Machine& m) {
  int16_t dx = 0, dy = 0;
  m.mouseDriver().motion(m.host().mouse.state(), dx, dy);
  // Negative motion goes out in two's complement: -10 becomes FFF6h.
  m.cpu().set(Reg::cx, static_cast<uint16_t>(dx));
  m.cpu().set(Reg::dx, static_cast<uint16_t>(dy));
}

constexpr ServiceFunction mouseFunctions[] = {
    {0x00, reset},       {0x01, show},          {0x02, leaveAsItIs},     {0x03, position},
    {0x04, leaveAsItIs}, {0x05, presses},       {0x06, releases},        {0x07, horizontalRange},
    {0x08, verticalRange}, {0x09, leaveAsItIs}, {0x0A, leaveAsItIs},     {0x0B, motion},
    {0x0C, leaveAsItIs}, {0x0F, leaveAsItIs},
};

}  // namespace

void serveMouse(Machine& m) {
  // AL alone selects the function, so AX=0103h is served as 03h.
  uint8_t function = static_cast<uint8_t>(reg(m, Reg::ax));
  if (!serveFrom(m, mouseFunctions, function)) m.fault("INT 33h function " + hex2(function) + " is not served");
}

}  // namespace runner
