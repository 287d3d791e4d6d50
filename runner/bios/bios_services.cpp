// The BIOS interrupts: video (10h), system waits (15h), keyboard (16h) and
// the clock (1Ah).
#include <algorithm>
#include <ctime>

#include "runner/machine.h"
#include "runner/memory_map.h"
#include "runner/services.h"

namespace runner {

namespace {

uint8_t high(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint8_t low(uint16_t v) { return static_cast<uint8_t>(v); }

// INT 10h.
// A mode not shown is said once; the program goes on in text mode 03h.
void setMode(Machine& m) {
  const uint8_t mode = low(reg(m, Reg::ax));
  if (!m.video().setMode(mode) && m.video().firstUnshownMode())
    m.host().output.notice("video mode " + hex2(mode) + " is not shown; text mode 03h stands in");
  m.video().engage();
}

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
  m.video().scroll(up ? lines : -lines, high(reg(m, Reg::bx)), {high(cx), low(cx), high(dx), low(dx)});
  m.video().engage();
}

void scrollUp(Machine& m) { scroll(m, true); }
void scrollDown(Machine& m) { scroll(m, false); }
void readCell(Machine& m) { m.cpu().set(Reg::ax, m.video().readCell()); }

void writeCells(Machine& m, bool withAttribute) {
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
  m.cpu().set(Reg::ax,
              static_cast<uint16_t>((reg(m, Reg::ax) & 0xFF00) | m.video().pixel(reg(m, Reg::cx), reg(m, Reg::dx))));
}

void teletype(Machine& m) {
  m.video().teletype(std::string(1, static_cast<char>(low(reg(m, Reg::ax)))));
  m.video().engage();
}

void videoState(Machine& m) {
  m.cpu().set(Reg::ax, static_cast<uint16_t>(m.cpu().peekWord(bdaAddress(bda::columns)) << 8 | m.video().mode()));
  m.cpu().set(Reg::bx,
              static_cast<uint16_t>((reg(m, Reg::bx) & 0x00FF) | m.cpu().peek(bdaAddress(bda::activePage)) << 8));
}

void ignored(Machine&) {}  // palette, page and font calls: the picture does not change

constexpr ServiceFunction videoFunctions[] = {
    // clang-format off
    {0x00, setMode},   {0x01, cursorShape},        {0x02, setCursor},  {0x03, getCursor},
    {0x05, ignored},   {0x06, scrollUp},           {0x07, scrollDown}, {0x08, readCell},
    {0x09, writeCharAttribute}, {0x0A, writeChar}, {0x0B, ignored},    {0x0C, putPixel},
    {0x0D, getPixel},  {0x0E, teletype},           {0x0F, videoState}, {0x10, ignored},
    {0x11, ignored},   {0x12, ignored},
    // clang-format on
};

// INT 16h.
void readKey(Machine& m) { m.cpu().set(Reg::ax, m.console().readKey(false)); }
void readKeyExtended(Machine& m) { m.cpu().set(Reg::ax, m.console().readKey(true)); }

void keyStatus(Machine& m, bool extended) {
  auto key = m.console().peekKey(extended);
  m.cpu().setZero(!key);
  if (key) m.cpu().set(Reg::ax, *key);
}

void keyStatusClassic(Machine& m) { keyStatus(m, false); }
void keyStatusExtended(Machine& m) { keyStatus(m, true); }
void shiftFlags(Machine& m) {
  m.cpu().set(Reg::ax, static_cast<uint16_t>((reg(m, Reg::ax) & 0xFF00) | m.console().shiftFlags()));
}

void extendedShiftFlags(Machine& m) {
  m.cpu().set(Reg::ax, static_cast<uint16_t>(m.console().extendedShiftFlags() << 8 | m.console().shiftFlags()));
}

constexpr ServiceFunction keyboardFunctions[] = {
    // clang-format off
    {0x00, readKey},          {0x01, keyStatusClassic},  {0x02, shiftFlags},
    {0x10, readKeyExtended},  {0x11, keyStatusExtended}, {0x12, extendedShiftFlags},
    // clang-format on
};

// INT 1Ah.
// 00h: the tick count and the midnight flag, which reading clears.
void readTicks(Machine& m) {
  m.keepTime();
  uint32_t ticks = m.ticks();
  m.cpu().set(Reg::cx, static_cast<uint16_t>(ticks >> 16));
  m.cpu().set(Reg::dx, static_cast<uint16_t>(ticks));
  m.cpu().set(Reg::ax, m.cpu().peek(bdaAddress(bda::midnightFlag)));
  m.cpu().poke(bdaAddress(bda::midnightFlag), 0);
}

void setTicks(Machine& m) { m.setTicks(uint32_t{reg(m, Reg::cx)} << 16 | reg(m, Reg::dx)); }  // 01h

uint8_t bcd(int value) { return static_cast<uint8_t>(value / 10 % 10 << 4 | value % 10); }
uint16_t bcdPair(int high, int low) { return static_cast<uint16_t>(bcd(high) << 8 | bcd(low)); }

// 02h: the real-time clock from the host's: CH hours, CL minutes, DH seconds, DL daylight saving.
void readClockTime(Machine& m) {
  std::tm t = m.host().clock.localTime();
  m.cpu().set(Reg::cx, bcdPair(t.tm_hour, t.tm_min));
  m.cpu().set(Reg::dx, static_cast<uint16_t>(bcd(t.tm_sec) << 8 | (t.tm_isdst > 0)));
  m.cpu().setCarry(false);
}

// 04h: CH century, CL year, DH month, DL day.
void readClockDate(Machine& m) {
  std::tm t = m.host().clock.localTime();
  const int year = t.tm_year + 1900;
  m.cpu().set(Reg::cx, bcdPair(year / 100, year % 100));
  m.cpu().set(Reg::dx, bcdPair(t.tm_mon + 1, t.tm_mday));
  m.cpu().setCarry(false);
}

constexpr ServiceFunction clockFunctions[] = {
    {0x00, readTicks},
    {0x01, setTicks},
    {0x02, readClockTime},
    {0x04, readClockDate},
};

void dispatch(Machine& m, std::span<const ServiceFunction> table, uint8_t function, uint8_t interrupt) {
  if (!serveFrom(m, table, function))
    m.fault("INT " + hex2(interrupt) + " function " + hex2(function) + " is not served");
}

}  // namespace

void serveVideo(Machine& m) { dispatch(m, videoFunctions, high(reg(m, Reg::ax)), 0x10); }
void serveKeyboard(Machine& m) { dispatch(m, keyboardFunctions, high(reg(m, Reg::ax)), 0x16); }

void serveClock(Machine& m) { dispatch(m, clockFunctions, high(reg(m, Reg::ax)), 0x1A); }

// INT 15h 86h waits CX:DX microseconds; other functions are not there.
void serveSystem(Machine& m) {
  if (high(reg(m, Reg::ax)) == 0x86) {
    if (m.host().screen) m.host().screen->refresh(m.video(), true);
    m.host().clock.wait(uint32_t{reg(m, Reg::cx)} << 16 | reg(m, Reg::dx));
    m.keepTime();
    m.cpu().setCarry(false);
    return;
  }
  m.cpu().setCarry(true);
  m.cpu().set(Reg::ax, static_cast<uint16_t>(0x8600 | low(reg(m, Reg::ax))));
}

}  // namespace runner
