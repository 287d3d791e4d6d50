// kcrun's screen mode: once the program uses the BIOS screen, video memory
// or the mouse and standard output is a terminal, the terminal is taken
// (raw keys, mouse reports, the alternate screen) and shows video memory:
// the 80x25 text page with its colours and cursor, or the graphics modes in
// half-block cells. Until then output stays the line mode's; once the
// program reads the keyboard, a terminal on standard input gives its keys
// unechoed, as DOS echoes them itself.
#pragma once
#include <chrono>
#include <deque>
#include <string>

#include "runner/host/line_host.h"
#include "runner/machine/host.h"
#include "tui/terminal/ansi_painter.h"
#include "tui/terminal/key_decoder.h"
#include "tui/terminal/raw_terminal.h"

namespace runner {

class TerminalScreen : public Screen, public Input, public Mouse {
public:
  TerminalScreen(StreamInput& lineInput, StreamOutput& output);

  // Screen
  void engage() override;
  void refresh(const Video& video, bool urgent) override;
  // Gives the terminal back and prints the last screen on the normal one.
  void finish(const Video& video);

  // Input: the terminal's keys as BIOS codes once engaged.
  bool redirected() const override { return !engaged_ && lineInput_.redirected(); }
  std::optional<uint16_t> next(int waitMilliseconds) override;
  bool ended() const override { return !readsKeys() && lineInput_.ended(); }
  void takeKeys() override;
  bool hostEchoes() const override { return !readsKeys() && lineInput_.hostEchoes(); }
  bool stopRequested() const override { return stopRequested_ || lineInput_.stopRequested(); }
  uint8_t shiftOfLast() const override { return readsKeys() ? lastShift_ : 0; }

  // Mouse: the last report, in pixels of the 640x200 text grid.
  State state() override;

private:
  bool readsKeys() const { return engaged_ || keysTaken_; }
  void readTerminal(int waitMilliseconds);
  void take(const tui::Event& event);
  void countInterruptKey();
  tui::Point shownSize(const Video& video, tui::Point terminal);

  StreamInput& lineInput_;
  StreamOutput& output_;
  tui::RawTerminal terminal_;
  tui::KeyDecoder decoder_;
  tui::AnsiPainter painter_;
  bool engaged_ = false;
  bool keysTaken_ = false;  // only the keys, the output still a stream
  bool tooSmall_ = false;
  bool stopRequested_ = false;
  struct TypedKey {
    uint16_t code;
    uint8_t shift;  // BIOS flag bits
  };
  std::deque<TypedKey> keys_;
  uint8_t lastShift_ = 0;
  State mouse_;
  std::chrono::steady_clock::time_point lastDraw_;
  std::chrono::steady_clock::time_point noticeUntil_;  // the small terminal's notice is shown
  std::deque<std::chrono::steady_clock::time_point> interruptPresses_;
};

// A decoded key as the BIOS gives it: the grey cursor keys with E0, the
// framework's own codes as their BIOS codes.
uint16_t biosCodeOf(const tui::KeyEvent& key);
// What the key was typed with, as the BIOS keyboard flags' bits.
uint8_t biosShiftOf(const tui::KeyEvent& key);
// A mouse report of the terminal (cells from 0) in the driver's state:
// 8 pixels a cell, the presses and releases counted.
void noteMouseEvent(Mouse::State& state, const tui::Event& event);

// The pixels a cell of a graphics mode scaled to size shows: the column,
// and the rows of its upper and lower halves.
struct CellPixels {
  uint16_t x, top, bottom;
};
CellPixels cellPixels(const Video& video, tui::Point size, tui::Point cell);
// A graphics mode's pixel in its palette's colour.
tui::Rgb pixelColour(const Video& video, uint16_t x, uint16_t y);

// The picture of video memory: the text page from the top left, clipped to
// size, or a graphics mode scaled to it, two pixels a cell.
std::vector<tui::PaintCell> frameOf(const Video& video, tui::Point size);
// The frame with a line of kcrun's own written over its row (a notice).
void writeNotice(std::vector<tui::PaintCell>& frame, tui::Point size, int row, std::string_view text);

// Said on the screen for a moment, and once more after the end.
inline constexpr std::string_view smallTerminalNotice =
    "the screen needs a terminal of 80x25; this one shows its top left part";

}  // namespace runner
