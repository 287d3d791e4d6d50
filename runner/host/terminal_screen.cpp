#include "runner/host/terminal_screen.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "runner/bios/keyboard.h"
#include "runner/bios/video.h"
#include "runner/host/palette.h"
#include "runner/machine/memory_map.h"
#include "tui/terminal/charset.h"

namespace runner {

namespace {

constexpr auto frameInterval = std::chrono::milliseconds(16);  // at most 60 frames a second
constexpr auto noticeTime = std::chrono::seconds(4);
constexpr char32_t upperHalfBlock = U'\u2580';
constexpr uint16_t ctrlC = 0x2E03;
constexpr uint8_t ctrlHeld = 0x04;  // the BIOS keyboard flags' Ctrl bit

struct KeyMapping {
  uint16_t framework, bios;
};

// The grey cursor block carries E0 (what INT 16h 10h gives); the
// framework's own codes become the BIOS's.
constexpr KeyMapping keyMappings[] = {
    // clang-format off
    {0x4700, 0x47E0}, {0x4800, 0x48E0}, {0x4900, 0x49E0}, {0x4B00, 0x4BE0}, {0x4D00, 0x4DE0},
    {0x4F00, 0x4FE0}, {0x5000, 0x50E0}, {0x5100, 0x51E0}, {0x5200, 0x52E0}, {0x5300, 0x53E0},
    {0x7300, 0x73E0}, {0x7400, 0x74E0}, {0x7500, 0x75E0}, {0x7600, 0x76E0}, {0x7700, 0x77E0},
    {0x8400, 0x84E0}, {0x8D00, 0x8DE0}, {0x9100, 0x91E0},
    {0x0400, 0x92E0},  // Ctrl+Ins
    {0x0500, 0x52E0},  // Shift+Ins
    {0x0600, 0x93E0},  // Ctrl+Del
    {0x0700, 0x53E0},  // Shift+Del
    {0x0800, 0x0E00},  // Alt+Backspace
    // clang-format on
};

}  // namespace

uint16_t biosCodeOf(const tui::KeyEvent& key) {
  for (const auto& m : keyMappings)
    if (m.framework == key.keyCode) return m.bios;
  return key.keyCode;
}

uint8_t biosShiftOf(const tui::KeyEvent& key) {
  return static_cast<uint8_t>((key.shiftState & tui::kbShift ? 0x02 : 0) |
                              (key.shiftState & tui::kbCtrlShift ? 0x04 : 0) |
                              (key.shiftState & tui::kbAltShift ? 0x08 : 0));
}

TerminalScreen::TerminalScreen(StreamInput& lineInput, StreamOutput& output)
    : lineInput_(lineInput),
      output_(output),
      painter_(tui::colourDepthOf(std::getenv("COLORTERM"), std::getenv("TERM"))) {}

void TerminalScreen::engage() {
  if (engaged_ || !isatty(STDOUT_FILENO) || !isatty(STDIN_FILENO)) return;
  output_.flush();
  if (!terminal_.enter(STDIN_FILENO, STDOUT_FILENO)) return;
  engaged_ = true;
  output_.setSilent(true);  // the screen shows what the program writes
}

namespace {

std::vector<tui::PaintCell> textFrame(const Video& video, tui::Point size) {
  std::vector<tui::PaintCell> cells(size_t(size.x) * size.y);
  const std::vector<uint16_t> page = video.textPage();
  for (int y = 0; y < size.y && y < textRows; ++y)
    for (int x = 0; x < size.x && x < textColumns; ++x) {
      uint16_t c = page[y * textColumns + x];
      uint8_t attribute = c >> 8, code = c & 0xFF;
      cells[size_t(y) * size.x + x] = {code == 0 ? U' ' : tui::glyphOf(code), textColour(attribute & 15),
                                       textColour((attribute >> 4) & 7)};
    }
  return cells;
}

// Each cell an upper half block: the pixel of its top half in front, of its bottom half behind.
std::vector<tui::PaintCell> graphicsFrame(const Video& video, tui::Point size) {
  std::vector<tui::PaintCell> cells(size_t(size.x) * size.y);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const CellPixels p = cellPixels(video, size, {x, y});
      cells[size_t(y) * size.x + x] = {upperHalfBlock, pixelColour(video, p.x, p.top),
                                       pixelColour(video, p.x, p.bottom)};
    }
  return cells;
}

}  // namespace

CellPixels cellPixels(const Video& video, tui::Point size, tui::Point cell) {
  const int width = video.mode() == 0x06 ? 640 : 320, height = 200;
  return {static_cast<uint16_t>(cell.x * width / size.x), static_cast<uint16_t>(2 * cell.y * height / (2 * size.y)),
          static_cast<uint16_t>((2 * cell.y + 1) * height / (2 * size.y))};
}

tui::Rgb pixelColour(const Video& video, uint16_t x, uint16_t y) {
  const uint8_t p = video.pixel(x, y);
  return video.mode() == 0x13 ? vgaColour(p) : cgaColour(video.mode(), p);
}

std::vector<tui::PaintCell> frameOf(const Video& video, tui::Point size) {
  return video.graphics() ? graphicsFrame(video, size) : textFrame(video, size);
}

// Black on light grey, cut to the row; the rest of the row blank.
void writeNotice(std::vector<tui::PaintCell>& frame, tui::Point size, int row, std::string_view text) {
  if (row < 0 || row >= size.y) return;
  for (int x = 0; x < size.x; ++x) {
    char32_t glyph = x < static_cast<int>(text.size()) ? static_cast<char32_t>(text[x]) : U' ';
    frame[size_t(row) * size.x + x] = {glyph, textColour(0), textColour(7)};
  }
}

// The text page is shown from the top left, clipped; a terminal smaller
// than 80x25 is told of once, on the row below the page where there is
// one, else over the last row, for a few seconds.
tui::Point TerminalScreen::shownSize(const Video& video, tui::Point terminal) {
  if (video.graphics()) return terminal;
  tui::Point size{std::min<int>(terminal.x, textColumns), std::min<int>(terminal.y, textRows)};
  if (size.x < textColumns || size.y < textRows) {
    if (!tooSmall_) noticeUntil_ = std::chrono::steady_clock::now() + noticeTime;
    tooSmall_ = true;
  }
  if (std::chrono::steady_clock::now() < noticeUntil_ && terminal.y > textRows) ++size.y;
  return size;
}

void TerminalScreen::refresh(const Video& video, bool urgent) {
  if (!engaged_) return;
  auto now = std::chrono::steady_clock::now();
  if (!urgent && now - lastDraw_ < frameInterval) return;
  lastDraw_ = now;
  if (terminal_.takeResize()) painter_.invalidate();
  tui::Point size = shownSize(video, terminal_.size());
  std::vector<tui::PaintCell> cells = frameOf(video, size);
  if (now < noticeUntil_) writeNotice(cells, size, size.y - 1, "kcrun: " + std::string(smallTerminalNotice));
  tui::Point cursor{video.cursorColumn(), video.cursorRow()};
  bool cursorShown =
      !video.graphics() && video.cursorShown() && cursor.x < size.x && cursor.y < std::min<int>(size.y, textRows);
  output_.writeTerminal(painter_.paint(cells, size, cursor, cursorShown));
}

void TerminalScreen::finish(const Video& video) {
  terminal_.leave();
  if (!engaged_) return;
  engaged_ = false;
  output_.setSilent(false);
  tui::Point size{textColumns, textRows};
  if (video.graphics()) {
    tui::Point terminal = terminal_.size();
    size = {terminal.x, std::max(1, terminal.y - 1)};  // a line left for the shell's prompt
  }
  output_.writeTerminal(painter_.lines(frameOf(video, size), size));
  if (tooSmall_) output_.notice(smallTerminalNotice);
}

// Three Ctrl-C within a second stop any run.
void TerminalScreen::countInterruptKey() {
  auto now = std::chrono::steady_clock::now();
  interruptPresses_.push_back(now);
  while (interruptPresses_.size() > 3) interruptPresses_.pop_front();
  if (interruptPresses_.size() == 3 && now - interruptPresses_.front() <= std::chrono::seconds(1))
    stopRequested_ = true;
}

void TerminalScreen::take(const tui::Event& e) {
  if (e.what == tui::evKeyDown) {
    uint16_t code = biosCodeOf(e.key);
    if (code == ctrlC) countInterruptKey();
    if (code != 0) keys_.push_back({code, biosShiftOf(e.key)});
  } else if (e.what == tui::evPaste) {
    for (char c : e.text) keys_.push_back({keyCodeOfByte(c == '\n' ? '\r' : static_cast<uint8_t>(c)), 0});
  } else if (e.what & (tui::evMouseDown | tui::evMouseUp | tui::evMouseMove)) {
    noteMouseEvent(mouse_, e);
  }
}

void noteMouseEvent(Mouse::State& mouse, const tui::Event& e) {
  mouse.x = static_cast<uint16_t>(std::min(e.mouse.where.x * 8, 639));
  mouse.y = static_cast<uint16_t>(std::min(e.mouse.where.y * 8, 199));
  const int index = e.mouse.buttons == tui::mbLeftButton     ? 0
                    : e.mouse.buttons == tui::mbRightButton  ? 1
                    : e.mouse.buttons == tui::mbMiddleButton ? 2
                                                             : -1;
  if (index < 0 || e.what == tui::evMouseMove) return;
  const uint16_t bit = static_cast<uint16_t>(1 << index);
  Mouse::Button& b = mouse.button[index];
  if (e.what == tui::evMouseDown) {
    mouse.buttons |= bit;
    ++b.presses;
    b.pressX = mouse.x;
    b.pressY = mouse.y;
  } else {
    mouse.buttons &= static_cast<uint16_t>(~bit);
    ++b.releases;
    b.releaseX = mouse.x;
    b.releaseY = mouse.y;
  }
}

void TerminalScreen::readTerminal(int waitMilliseconds) {
  int pending = decoder_.pendingDelayMs();
  int wait = pending >= 0 && (waitMilliseconds < 0 || pending < waitMilliseconds) ? pending : waitMilliseconds;
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  std::vector<tui::Event> events;
  if (poll(&p, 1, wait) > 0) {
    char bytes[512];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) decoder_.feed(std::string_view(bytes, static_cast<size_t>(n)), events);
  } else if (pending >= 0) {
    decoder_.flushPending(events);
  }
  for (const auto& e : events) take(e);
}

namespace {

// Ctrl-C comes as a byte, not as SIGINT: signals sent in one burst merge,
// so three presses would count as one. Ctrl-Z and Ctrl-\ stay signals.
void readInterruptKeyAsByte() {
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

}  // namespace

// A prompt written before the program first waits stays in front of what is typed.
void TerminalScreen::takeKeys() {
  if (readsKeys() || !lineInput_.hostEchoes()) return;
  output_.flush();
  keysTaken_ = terminal_.enterKeys(STDIN_FILENO);
  if (keysTaken_) readInterruptKeyAsByte();
}

// With only the keys taken, Ctrl-C is a signal again after a stop and a
// continue (the terminal's modes are taken anew), counted by line mode.
std::optional<uint16_t> TerminalScreen::next(int waitMilliseconds) {
  if (!readsKeys()) return lineInput_.next(waitMilliseconds);
  if (!engaged_ && takeInterruptKey()) {
    lastShift_ = ctrlHeld;
    return ctrlC;
  }
  if (keys_.empty()) readTerminal(waitMilliseconds);
  if (keys_.empty()) return std::nullopt;
  TypedKey key = keys_.front();
  keys_.pop_front();
  lastShift_ = key.shift;
  return key.code;
}

// Called each slice: the keys typed meanwhile are read, so Ctrl-C pressed
// three times stops even a program that reads none.
Mouse::State TerminalScreen::state() {
  if (readsKeys()) readTerminal(0);
  return mouse_;
}

}  // namespace runner
