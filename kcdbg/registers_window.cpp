/*
 * Draws the registers and flags of the session's stop as a fixed grid, with a few words under it
 * saying what the stop was. A draw reads the stop and the registers before it from the session
 * again, so the view holds no copy that could go stale. The two tables place the cells, draw
 * compares both register sets cell by cell to choose the colour, and the finished rows go to the
 * screen at the end.
 */
#include "kcdbg/registers_window.h"

#include <cstdio>

#include "kcdbg/engine_text.h"
#include "kcdbg/texts.h"

namespace kcdbg {

namespace {

using runner::Registers;
using Kind = runner::debug::DebugStop::Kind;

// An index that getColor turns into a screen attribute; changedColour is an attribute already and
// is used as it is.
constexpr int textColour = 6;
constexpr uint8_t changedColour = 0x3F;  // white on cyan

// The member pointer lets one entry read the same register from both the present and the previous
// set.
struct RegisterCell {
  const char* name;
  uint16_t Registers::*value;
  int column, row;
};

// clang-format off
constexpr RegisterCell registerCells[] = {
    {"AX", &Registers::ax, 0, 0}, {"SI", &Registers::si, 9, 0},
    {"BX", &Registers::bx, 0, 1}, {"DI", &Registers::di, 9, 1},
    {"CX", &Registers::cx, 0, 2}, {"BP", &Registers::bp, 9, 2},
    {"DX", &Registers::dx, 0, 3}, {"SP", &Registers::sp, 9, 3},
    {"CS", &Registers::cs, 0, 4}, {"DS", &Registers::ds, 9, 4},
    {"IP", &Registers::ip, 0, 5}, {"ES", &Registers::es, 9, 5},
                                  {"SS", &Registers::ss, 9, 6},
};

struct FlagCell {
  char name;
  int bit, column, row;
};

// bit is the flag's position in the FLAGS word. A text such as "C=1" is three wide, so columns
// four apart leave one blank.
constexpr FlagCell flagCells[] = {
    {'C', 0, 0, 8},  {'Z', 6, 4, 8},  {'S', 7, 8, 8},  {'O', 11, 12, 8},
    {'P', 2, 0, 9},  {'A', 4, 4, 9},  {'I', 9, 8, 9},  {'D', 10, 12, 9},
};
// clang-format on

constexpr int summaryRow = 11;

}  // namespace

RegistersView::RegistersView(const tui::Rect& bounds, const Session& session) : View(bounds), session_(session) {
  growMode = tui::gfGrowHiX | tui::gfGrowHiY;
}

void RegistersView::draw() {
  const uint8_t plain = getColor(textColour);
  // A negative height is taken as 0, since cast to size_t it would ask for a huge vector.
  std::vector<tui::DrawBuffer> rows(static_cast<size_t>(std::max(size_.y, 0)), tui::DrawBuffer(size_.x));
  for (auto& row : rows) row.fill(0, size_.x, ' ', plain);
  // Rows below the window's height are dropped, so a small window shows only the upper part of the
  // grid.
  auto put = [&](int column, int row, const std::string& text, bool changed) {
    if (row < size_.y) rows[static_cast<size_t>(row)].putText(column, text, changed ? changedColour : plain);
  };
  const Registers& now = session_.stop().registers;
  const Registers& before = session_.previousRegisters();
  for (const RegisterCell& r : registerCells) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %04X", r.name, now.*r.value);
    put(r.column, r.row, text, now.*r.value != before.*r.value);
  }
  for (const FlagCell& f : flagCells) {
    // The shift binds tighter than the mask: flags 0x0041 shifted by 6 is 1, so Z shows 1.
    const bool on = now.flags >> f.bit & 1, was = before.flags >> f.bit & 1;
    put(f.column, f.row, std::string{f.name, '=', on ? '1' : '0'}, on != was);
  }
  put(0, summaryRow, stopSummary(session_), false);
  for (int y = 0; y < size_.y; ++y) writeLine(0, y, size_.x, 1, rows[static_cast<size_t>(y)]);
}

RegistersWindow* makeRegistersWindow(const tui::Rect& bounds, const Session& session) {
  return new RegistersWindow(bounds, std::string(texts::registersTitle), tui::wnNoNumber, tui::WindowPalette::cyan,
                             session);
}

// The order of the tests matters. Without a debugger the stop means nothing, and at the start no
// command has made one. A break by the user replaces only a finished step or a wait for a key, so
// a breakpoint, fault or end that came first is still named.
std::string stopSummary(const Session& session) {
  if (!session.runnable()) return std::string(texts::stopNotCompiled);
  const runner::debug::DebugStop& stop = session.stop();
  if (session.atStart()) return std::string(texts::stopAtStart);
  if (session.broken() && (stop.kind == Kind::stepDone || stop.kind == Kind::waitingForKey))
    return std::string(texts::stopBroken);
  switch (stop.kind) {
  case Kind::stepDone: return std::string(texts::stopStep);
  case Kind::breakpoint: return std::string(texts::stopBreakpoint);
  case Kind::dataBreakpoint: return std::string(texts::stopData);
  case Kind::ended: return withValue(texts::stopEnded, std::to_string(stop.exitCode));
  case Kind::waitingForKey: return std::string(texts::stopWaiting);
  case Kind::fault: return std::string(texts::stopFault);
  case Kind::refused: return shownEngineText(stop.message);
  }
  return {};
}

}  // namespace kcdbg
