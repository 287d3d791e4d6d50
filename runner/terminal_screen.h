// kcrun's screen mode: once the program uses the BIOS screen, video memory
// or the mouse and standard output is a terminal, the terminal is taken
// (raw keys, mouse reports, the alternate screen) and shows video memory:
// the 80x25 text page with its colours and cursor, or the graphics modes in
// half-block cells. Until then, and when standard output is no terminal,
// input and output stay the line mode's.
#pragma once
#include <chrono>
#include <deque>
#include <string>

#include "runner/host.h"
#include "runner/line_host.h"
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
  bool ended() const override { return !engaged_ && lineInput_.ended(); }
  bool hostEchoes() const override { return !engaged_ && lineInput_.hostEchoes(); }
  bool stopRequested() const override { return stopRequested_ || lineInput_.stopRequested(); }

  // Mouse: the last report, in pixels of the 640x200 text grid.
  State state() override;

 private:
  void readTerminal(int waitMilliseconds);
  void take(const tui::Event& event);
  void countInterruptKey();
  std::vector<tui::PaintCell> frame(const Video& video, tui::Point size) const;

  StreamInput& lineInput_;
  StreamOutput& output_;
  tui::RawTerminal terminal_;
  tui::KeyDecoder decoder_;
  tui::AnsiPainter painter_;
  bool engaged_ = false;
  bool tooSmall_ = false;
  bool stopRequested_ = false;
  std::deque<uint16_t> keys_;
  State mouse_;
  uint16_t pressedSinceAsked_ = 0;
  std::chrono::steady_clock::time_point lastDraw_;
  std::deque<std::chrono::steady_clock::time_point> interruptPresses_;
};

// A decoded key as the BIOS gives it: the grey cursor keys with E0, the
// framework's own codes as their BIOS codes.
uint16_t biosCodeOf(const tui::KeyEvent& key);

}  // namespace runner
