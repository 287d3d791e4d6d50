// The BIOS interrupts: video (10h), system waits (15h), keyboard (16h) and
// the clock (1Ah).
#include <algorithm>

#include "runner/machine.h"
#include "runner/memory_map.h"
#include "runner/services.h"

namespace runner {

namespace {

uint16_t reg(Machine& m, Reg r) { return m.cpu().get(r); }
uint8_t high(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint8_t low(uint16_t v) { return static_cast<uint8_t>(v); }

// INT 10h.
// A mode not shown is said once; the program goes on in text mode 03h.
void setMode(Machine& m) {
  const uint8_t mode = low(reg(m, Reg::ax));
  // firstUnshownMode is asked when setMode failed and not otherwise, so a shown mode does not use
  // up the one notice.
  if (!m.video().setMode(mode) && m.video().firstUnshownMode())
    m.host().output.notice("video mode " + hex2(mode) + " is not shown; text mode 03h stands in");
  m.video().engage();
}

// CH is the start line and CL the end line; cursorShown reads the word back from the data area, so
// Video needs no call here.
void cursorShape(Machine& m) { m.cpu().pokeWord(bdaAddress(bda::cursorShape), reg(m, Reg::cx)); }

void setCursor(Machine& m) {
  m.video().setCursor(high(reg(m, Reg::dx)), low(reg(m, Reg::dx)));
  m.video().engage();
}

void getCursor(Machine& m) {
  m.cpu().set(Reg::dx, static_cast<uint16_t>(m.video().cursorRow() << 8 | m.video().cursorColumn()));
  m.cpu().set(Reg::cx, m.cpu().peekWord(bdaAddress(bda::cursorShape)));
}

void scroll(Machine& m, bool up) {
  const uint16_t cx = reg(m, Reg::cx), dx = reg(m, Reg::dx);
  int lines = low(reg(m, Reg::ax));
  // AL counts lines, BH is the blank attribute, CX the top left and DX the bottom right corner, in
  // TextWindow's member order. DX 184Fh means row 24, column 79. AL 0 stays 0 under the minus
  // sign, so both directions clear the window.
  m.video().scroll(up ? lines : -lines, high(reg(m, Reg::bx)), {high(cx), low(cx), high(dx), low(dx)});
  m.video().engage();
}

void scrollUp(Machine& m) { scroll(m, true); }
void scrollDown(Machine& m) { scroll(m, false); }
void readCell(Machine& m) { m.cpu().set(Reg::ax, m.video().readCell()); }

void writeCells(Machine& m, bool withAttribute) {
  // BL is passed on for 0Ah too, where withAttribute false leaves the cells' attributes alone.
  m.video().writeCells(low(reg(m, Reg::ax)), low(reg(m, Reg::bx)), reg(m, Reg::cx), withAttribute);
  m.video().engage();
}

void writeCharAttribute(Machine& m) { writeCells(m, true); }
void writeChar(Machine& m) { writeCells(m, false); }

void putPixel(Machine& m) {
  m.video().putPixel(reg(m, Reg::cx), reg(m, Reg::dx), low(reg(m, Reg::ax)));
  m.video().engage();
}

void getPixel(Machine& m) {
  m.cpu().set(Reg::ax, static_cast<uint16_t>((reg(m, Reg::ax) & 0xFF00) | m.video().pixel(reg(m, Reg::cx), reg(m, Reg::dx))));
}

void teletype(Machine& m) {
  m.video().teletype(std::string(1, static_cast<char>(low(reg(m, Reg::ax)))));
  m.video().engage();
}

void videoState(Machine& m) {
  // The columns land in AH and the mode in AL: 80 columns in mode 03h give 5003h. BL is kept, as
  // the active page goes into BH.
  m.cpu().set(Reg::ax, static_cast<uint16_t>(m.cpu().peekWord(bdaAddress(bda::columns)) << 8 | m.video().mode()));
  m.cpu().set(Reg::bx, static_cast<uint16_t>((reg(m, Reg::bx) & 0x00FF) | m.cpu().peek(bdaAddress(bda::activePage)) << 8));
}

// These functions need an entry in the table, since dispatch faults on one that is not served.
void ignored(Machine&) {}  // palette, page and font calls: the picture does not change

constexpr ServiceFunction videoFunctions[] = {
    {0x00, setMode},   {0x01, cursorShape},        {0x02, setCursor},  {0x03, getCursor},
    {0x05, ignored},   {0x06, scrollUp},           {0x07, scrollDown}, {0x08, readCell},
    {0x09, writeCharAttribute}, {0x0A, writeChar}, {0x0B, ignored},    {0x0C, putPixel},
    {0x0D, getPixel},  {0x0E, teletype},           {0x0F, videoState}, {0x10, ignored},
    {0x11, ignored},   {0x12, ignored},
};

// INT 16h.
void readKey(Machine& m) { m.cpu().set(Reg::ax, m.console().readKey(false)); }
void readKeyExtended(Machine& m) { m.cpu().set(Reg::ax, m.console().readKey(true)); }

// Looks at the next key without taking it. ZF set means none waits, and AX then keeps its value.
void keyStatus(Machine& m, bool extended) {
  auto key = m.console().peekKey(extended);
  m.cpu().setZero(!key);
  if (key) m.cpu().set(Reg::ax, *key);
}

void keyStatusClassic(Machine& m) { keyStatus(m, false); }
void keyStatusExtended(Machine& m) { keyStatus(m, true); }
void shiftFlags(Machine& m) { m.cpu().set(Reg::ax, static_cast<uint16_t>((reg(m, Reg::ax) & 0xFF00) | m.console().shiftFlags())); }

constexpr ServiceFunction keyboardFunctions[] = {
    {0x00, readKey},          {0x01, keyStatusClassic},  {0x02, shiftFlags},
    {0x10, readKeyExtended},  {0x11, keyStatusExtended}, {0x12, shiftFlags},
};

void dispatch(Machine& m, std::span<const ServiceFunction> table, uint8_t function, uint8_t interrupt) {
  if (!serveFrom(m, table, function)) m.fault("INT " + hex2(interrupt) + " function " + hex2(function) + " is not served");
}

}  // namespace

void serveVideo(Machine& m) { dispatch(m, videoFunctions, high(reg(m, Reg::ax)), 0x10); }
void serveKeyboard(Machine& m) { dispatch(m, keyboardFunctions, high(reg(m, Reg::ax)), 0x16); }

// INT 1Ah 00h: the tick count and the midnight flag.
void serveClock(Machine& m) {
  uint8_t function = high(reg(m, Reg::ax));
  if (function != 0x00) {
    m.cpu().setCarry(true);  // no real-time clock functions
    return;
  }
  // keepTime comes before the read, so that the count returned is the one it leaves.
  m.keepTime();
  uint32_t ticks = 0;
  m.cpu().read(bdaAddress(bda::tickCount), &ticks, 4);
  m.cpu().set(Reg::cx, static_cast<uint16_t>(ticks >> 16));
  m.cpu().set(Reg::dx, static_cast<uint16_t>(ticks));
  // Reading the flag also clears it, so a passed midnight is reported to one caller; a second call
  // gets 0 until the flag is set again.
  m.cpu().set(Reg::ax, m.cpu().peek(bdaAddress(bda::midnightFlag)));
  m.cpu().poke(bdaAddress(bda::midnightFlag), 0);
}

// INT 15h 86h waits CX:DX microseconds; other functions are not there.
void serveSystem(Machine& m) {
  if (high(reg(m, Reg::ax)) == 0x86) {
    // The screen is refreshed before the wait, so that the program's latest output shows while it
    // lasts.
    if (m.host().screen) m.host().screen->refresh(m.video(), true);
    // CX is the high word: CX 1 and DX 86A0h wait 100000 microseconds.
    m.host().clock.wait(uint32_t{reg(m, Reg::cx)} << 16 | reg(m, Reg::dx));
    m.keepTime();
    m.cpu().setCarry(false);
    return;
  }
  m.cpu().setCarry(true);
  // Carry with 86h in AH is the BIOS answer for a function not supported; AL is kept.
  m.cpu().set(Reg::ax, static_cast<uint16_t>(0x8600 | low(reg(m, Reg::ax))));
}

}  // namespace runner
