// The BIOS interrupts: video (10h), system waits (15h), keyboard (16h),
// the clock (1Ah), and the devices a PC may lack: print screen (05h), the
// disks (13h), the serial ports (14h) and the printers (17h).
#include <algorithm>
#include <ctime>

#include "runner/bios/bios.h"
#include "runner/machine/machine.h"
#include "runner/machine/memory_map.h"

namespace runner {

namespace {

uint8_t high(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint8_t low(uint16_t v) { return static_cast<uint8_t>(v); }

// INT 10h.
// A mode not shown is said once; the program goes on in text mode 03h.
void setMode(Bios& m) {
  const uint8_t mode = low(reg(m, Reg::ax));
  if (!m.video().setMode(mode) && m.video().firstUnshownMode())
    m.host().output.notice("video mode " + hex2(mode) + " is not shown; text mode 03h stands in");
  m.video().engage();
}

void cursorShape(Bios& m) { m.cpu().pokeWord(bdaAddress(bda::cursorShape), reg(m, Reg::cx)); }

void setCursor(Bios& m) {
  m.video().setCursor(high(reg(m, Reg::dx)), low(reg(m, Reg::dx)));
  m.video().engage();
}

void getCursor(Bios& m) {
  m.cpu().set(Reg::dx, static_cast<uint16_t>(m.video().cursorRow() << 8 | m.video().cursorColumn()));
  m.cpu().set(Reg::cx, m.cpu().peekWord(bdaAddress(bda::cursorShape)));
}

void scroll(Bios& m, bool up) {
  const uint16_t cx = reg(m, Reg::cx), dx = reg(m, Reg::dx);
  int lines = low(reg(m, Reg::ax));
  m.video().scroll(up ? lines : -lines, high(reg(m, Reg::bx)), {high(cx), low(cx), high(dx), low(dx)});
  m.video().engage();
}

void scrollUp(Bios& m) { scroll(m, true); }
void scrollDown(Bios& m) { scroll(m, false); }
void readCell(Bios& m) { m.cpu().set(Reg::ax, m.video().readCell()); }

void writeCells(Bios& m, bool withAttribute) {
  m.video().writeCells(low(reg(m, Reg::ax)), low(reg(m, Reg::bx)), reg(m, Reg::cx), withAttribute);
  m.video().engage();
}

void writeCharAttribute(Bios& m) { writeCells(m, true); }
void writeChar(Bios& m) { writeCells(m, false); }

void putPixel(Bios& m) {
  m.video().putPixel(reg(m, Reg::cx), reg(m, Reg::dx), low(reg(m, Reg::ax)));
  m.video().engage();
}

void getPixel(Bios& m) {
  m.cpu().set(Reg::ax,
              static_cast<uint16_t>((reg(m, Reg::ax) & 0xFF00) | m.video().pixel(reg(m, Reg::cx), reg(m, Reg::dx))));
}

void teletype(Bios& m) {
  m.video().teletype(std::string(1, static_cast<char>(low(reg(m, Reg::ax)))));
  m.video().engage();
}

void videoState(Bios& m) {
  m.cpu().set(Reg::ax, static_cast<uint16_t>(m.cpu().peekWord(bdaAddress(bda::columns)) << 8 | m.video().mode()));
  m.cpu().set(Reg::bx,
              static_cast<uint16_t>((reg(m, Reg::bx) & 0x00FF) | m.cpu().peek(bdaAddress(bda::activePage)) << 8));
}

void ignored(Bios&) {}  // palette, page and font calls: the picture does not change

constexpr ServiceFunction<Bios> videoFunctions[] = {
    // clang-format off
    {0x00, setMode},   {0x01, cursorShape},        {0x02, setCursor},  {0x03, getCursor},
    {0x05, ignored},   {0x06, scrollUp},           {0x07, scrollDown}, {0x08, readCell},
    {0x09, writeCharAttribute}, {0x0A, writeChar}, {0x0B, ignored},    {0x0C, putPixel},
    {0x0D, getPixel},  {0x0E, teletype},           {0x0F, videoState}, {0x10, ignored},
    {0x11, ignored},   {0x12, ignored},
    // clang-format on
};

// INT 16h.
void readKey(Bios& m, bool extended) {
  if (auto code = m.keyboard().readKey(extended)) m.cpu().set(Reg::ax, *code);
}

void readKeyClassic(Bios& m) { readKey(m, false); }
void readKeyExtended(Bios& m) { readKey(m, true); }

void keyStatus(Bios& m, bool extended) {
  auto key = m.keyboard().peekKey(extended);
  m.cpu().setZero(!key);
  if (key) m.cpu().set(Reg::ax, *key);
}

void keyStatusClassic(Bios& m) { keyStatus(m, false); }
void keyStatusExtended(Bios& m) { keyStatus(m, true); }
void shiftFlags(Bios& m) {
  m.cpu().set(Reg::ax, static_cast<uint16_t>((reg(m, Reg::ax) & 0xFF00) | m.keyboard().shiftFlags()));
}

void extendedShiftFlags(Bios& m) {
  m.cpu().set(Reg::ax, static_cast<uint16_t>(m.keyboard().extendedShiftFlags() << 8 | m.keyboard().shiftFlags()));
}

constexpr ServiceFunction<Bios> keyboardFunctions[] = {
    // clang-format off
    {0x00, readKeyClassic},   {0x01, keyStatusClassic},  {0x02, shiftFlags},
    {0x10, readKeyExtended},  {0x11, keyStatusExtended}, {0x12, extendedShiftFlags},
    // clang-format on
};

// INT 1Ah.
// 00h: the tick count and the midnight flag, which reading clears.
void readTicks(Bios& m) {
  if (!m.machine().keepTime()) return;
  uint32_t ticks = m.machine().ticks();
  m.cpu().set(Reg::cx, static_cast<uint16_t>(ticks >> 16));
  m.cpu().set(Reg::dx, static_cast<uint16_t>(ticks));
  m.cpu().set(Reg::ax, m.cpu().peek(bdaAddress(bda::midnightFlag)));
  m.cpu().poke(bdaAddress(bda::midnightFlag), 0);
}

void setTicks(Bios& m) { m.machine().setTicks(uint32_t{reg(m, Reg::cx)} << 16 | reg(m, Reg::dx)); }  // 01h

uint8_t bcd(int value) { return static_cast<uint8_t>(value / 10 % 10 << 4 | value % 10); }
uint16_t bcdPair(int high, int low) { return static_cast<uint16_t>(bcd(high) << 8 | bcd(low)); }

// 02h: the real-time clock from the host's: CH hours, CL minutes, DH seconds, DL daylight saving.
void readClockTime(Bios& m) {
  std::tm t = m.host().clock.localTime();
  m.cpu().set(Reg::cx, bcdPair(t.tm_hour, t.tm_min));
  m.cpu().set(Reg::dx, static_cast<uint16_t>(bcd(t.tm_sec) << 8 | (t.tm_isdst > 0)));
  m.cpu().setCarry(false);
}

// 04h: CH century, CL year, DH month, DL day.
void readClockDate(Bios& m) {
  std::tm t = m.host().clock.localTime();
  const int year = t.tm_year + 1900;
  m.cpu().set(Reg::cx, bcdPair(year / 100, year % 100));
  m.cpu().set(Reg::dx, bcdPair(t.tm_mon + 1, t.tm_mday));
  m.cpu().setCarry(false);
}

constexpr ServiceFunction<Bios> clockFunctions[] = {
    {0x00, readTicks},
    {0x01, setTicks},
    {0x02, readClockTime},
    {0x04, readClockDate},
};

void serveVideo(Bios& m) { serveFrom(m, videoFunctions, 0x10, high(reg(m, Reg::ax))); }
void serveKeyboard(Bios& m) { serveFrom(m, keyboardFunctions, 0x16, high(reg(m, Reg::ax))); }
void serveClock(Bios& m) { serveFrom(m, clockFunctions, 0x1A, high(reg(m, Reg::ax))); }

// INT 15h 86h waits CX:DX microseconds; other functions are not there.
void serveSystem(Bios& m) {
  if (high(reg(m, Reg::ax)) == 0x86) {
    if (m.host().screen) m.host().screen->refresh(m.video(), true);
    m.host().clock.wait(uint32_t{reg(m, Reg::cx)} << 16 | reg(m, Reg::dx));
    if (m.machine().keepTime()) m.cpu().setCarry(false);
    return;
  }
  m.cpu().setCarry(true);
  m.cpu().set(Reg::ax, static_cast<uint16_t>(0x8600 | low(reg(m, Reg::ax))));
}

void equipment(Bios& m) { m.cpu().set(Reg::ax, m.cpu().peekWord(bdaAddress(bda::equipment))); }
void memorySize(Bios& m) { m.cpu().set(Reg::ax, 640); }
void noHandler(Bios&) {}  // the timer's hook (1Ch) and print screen (05h)

// INT 13h: there is no disk to reach through the BIOS; every call fails with
// "bad command" as a BIOS without the drive answers.
void noDisk(Bios& m) {
  m.cpu().set(Reg::ax, 0x0100 | low(reg(m, Reg::ax)));
  m.cpu().setCarry(true);
}

// INT 14h: a serial port that never answers: the line status says time-out.
void noSerialPort(Bios& m) { m.cpu().set(Reg::ax, 0x8000); }

// INT 17h: a printer that is not there: time-out, not selected, busy.
void noPrinter(Bios& m) { m.cpu().set(Reg::ax, 0x0100 | low(reg(m, Reg::ax))); }

constexpr ServiceFunction<Bios> interrupts[] = {
    {0x05, noHandler}, {0x10, serveVideo},   {0x11, equipment},   {0x12, memorySize},
    {0x13, noDisk},    {0x14, noSerialPort}, {0x15, serveSystem}, {0x16, serveKeyboard},
    {0x17, noPrinter}, {0x1A, serveClock},   {0x1C, noHandler},
};

}  // namespace

Bios::Bios(Machine& machine) : ServiceLayer(machine), video_(machine.cpu()), keyboard_(machine, video_) {
  video_.attach(machine.host().screen);
  for (const auto& entry : interrupts) machine.offer(entry.number, [this, serve = entry.serve] { serve(*this); });
}

void Bios::load() {
  Cpu& c = cpu();
  c.pokeWord(bdaAddress(bda::equipment), 0x0021);  // 80x25 colour, a keyboard
  c.pokeWord(bdaAddress(bda::memoryKilobytes), 640);
  c.pokeWord(bdaAddress(bda::keyHead), bda::keyBufferStart);
  c.pokeWord(bdaAddress(bda::keyTail), bda::keyBufferStart);
  c.pokeWord(bdaAddress(bda::bufferStartPointer), bda::keyBufferStart);
  c.pokeWord(bdaAddress(bda::bufferEndPointer), bda::keyBufferEnd);
  c.pokeWord(bdaAddress(bda::crtcPort), 0x3D4);
  video_.reset();
}

void Bios::slice() {
  video_.noticeDirectWrites();
  if (host().screen) host().screen->refresh(video_, false);
}

// 3DAh: the retrace bit toggles at each read, so waiting loops end; 60h:
// the last key's scan code.
std::optional<uint8_t> Bios::portIn(uint16_t port) {
  if (port == 0x3DA) {
    retraceBit_ = !retraceBit_;
    return retraceBit_ ? 0x09 : 0x00;
  }
  if (port == 0x60) return keyboard_.lastScanCode();
  return std::nullopt;
}

}  // namespace runner
