#include "kcdbg/program_host.h"

#include "kcdbg/user_screen.h"
#include "runner/bios/keyboard.h"
#include "runner/bios/video.h"
#include "runner/host/terminal_screen.h"
#include "runner/machine/memory_map.h"
#include "tui/terminal/keys.h"

namespace kcdbg {

namespace {

constexpr uint64_t frameIntervalMs = 16;  // at most 60 frames a second
constexpr uint64_t longStepMs = 250;      // a step that runs longer shows the program's screen, so Ctrl-C reaches it
constexpr uint8_t ctrlHeld = 0x04;        // the BIOS keyboard flags' Ctrl bit

}  // namespace

ProgramHost::ProgramHost(tui::Terminal& terminal)
    : terminal_(terminal), host_{clock_, *this, *this, *this, this, nullptr, nullptr, nullptr} {}

void ProgramHost::beginCommand(const runner::Video& video, bool showScreen, std::function<void()> onBreak) {
  onBreak_ = std::move(onBreak);
  broken_ = stopOwed_ = false;
  shown_ = false;
  began_ = terminal_.nowMs();
  if (showScreen) this->showScreen(video);
}

bool ProgramHost::endCommand() {
  onBreak_ = nullptr;
  return std::exchange(shown_, false);
}

void ProgramHost::showScreen(const runner::Video& video) {
  if (!shown_) drawn_.clear();  // the debugger's windows stand there now
  shown_ = true;
  draw(video);
}

void ProgramHost::queueCtrlC() { keys_.push_back({tui::kbCtrlC, ctrlHeld}); }

std::vector<tui::Event> ProgramHost::takeOtherEvents() { return std::exchange(others_, {}); }

std::string ProgramHost::takeNotice() { return std::exchange(notice_, {}); }

// Only the rows that changed are written again.
void ProgramHost::draw(const runner::Video& video) {
  lastDraw_ = terminal_.nowMs();
  const tui::Point size = terminal_.size();
  std::vector<tui::Cell> cells = userScreenCells(video, size);
  if (size != drawnSize_ || drawn_.size() != cells.size()) drawn_.assign(cells.size(), tui::Cell{0, 0});
  drawnSize_ = size;
  for (int y = 0; y < size.y; ++y) {
    const size_t row = size_t(y) * size.x;
    if (std::equal(cells.begin() + row, cells.begin() + row + size.x, drawn_.begin() + row)) continue;
    terminal_.writeRow(0, y, cells.data() + row, size.x);
  }
  drawn_ = std::move(cells);
  const tui::Point cursor{video.cursorColumn(), video.cursorRow()};
  const bool cursorShown = !video.graphics() && video.cursorShown() && cursor.x < size.x && cursor.y < size.y;
  terminal_.setCursor(cursor, cursorShown ? tui::CursorShape::underline : tui::CursorShape::hidden);
  terminal_.flush();
}

// A step shows the screen only once the program waits for a key or runs long.
void ProgramHost::refresh(const runner::Video& video, bool urgent) {
  if (!shown_ && !urgent && terminal_.nowMs() - began_ < longStepMs) return;
  if (!urgent && terminal_.nowMs() - lastDraw_ < frameIntervalMs) return;
  showScreen(video);
}

// Keys are read from the terminal while its screen is the program's: in a
// step that has not shown it, the keys typed are the debugger's.
std::optional<uint16_t> ProgramHost::next(int waitMilliseconds) {
  if (keys_.empty() && (shown_ || waitMilliseconds != 0) && !broken_)
    readTerminal(waitMilliseconds, waitMilliseconds != 0);
  if (keys_.empty()) return std::nullopt;
  const TypedKey key = keys_.front();
  keys_.pop_front();
  lastShift_ = key.shift;
  return key.code;
}

// Called each slice: the pause a break asked for is asked now.
runner::Mouse::State ProgramHost::state() {
  if (stopOwed_ && onBreak_) {
    stopOwed_ = false;
    onBreak_();
  }
  if (shown_ && !broken_) readTerminal(0, false);
  return mouse_;
}

// A terminal gone (a hang-up) breaks the run as Ctrl-C does, so the
// debugger can end.
void ProgramHost::readTerminal(int waitMilliseconds, bool inKeyWait) {
  tui::Event event;
  if (!terminal_.nextEvent(event, waitMilliseconds)) {
    if (terminal_.inputClosed()) breakRun(inKeyWait);
    return;
  }
  do take(event, inKeyWait);
  while (!broken_ && terminal_.nextEvent(event, 0));
}

// Ctrl-C breaks: inside a wait for a key the wait gives the run back
// (canWait), elsewhere the run is asked to pause.
void ProgramHost::take(const tui::Event& e, bool inKeyWait) {
  if (e.what == tui::evKeyDown && e.key.keyCode == tui::kbCtrlC) {
    breakRun(inKeyWait);
  } else if (e.what == tui::evKeyDown) {
    if (const uint16_t code = runner::biosCodeOf(e.key)) keys_.push_back({code, runner::biosShiftOf(e.key)});
  } else if (e.what == tui::evPaste) {
    for (char c : e.text) keys_.push_back({runner::keyCodeOfByte(c == '\n' ? '\r' : static_cast<uint8_t>(c)), 0});
  } else if (e.what & (tui::evMouseDown | tui::evMouseUp | tui::evMouseMove)) {
    runner::noteMouseEvent(mouse_, e);
  } else if (e.what == tui::evResize) {
    drawn_.clear();  // drawn whole at the new size
    others_.push_back(e);
  } else if (e.what != tui::evNothing) {
    others_.push_back(e);
  }
}

void ProgramHost::breakRun(bool inKeyWait) {
  if (broken_) return;
  broken_ = true;
  stopOwed_ = !inKeyWait;
}

}  // namespace kcdbg
