/*
 * Lists the program's variables in table order, so a line number is also the index of its
 * variable. Enter and Space only post commands; the variable they concern is the one
 * chosenVariable finds at the cursor. lineText asks the debugger for the bytes on each call, so
 * the view keeps no copy of the values.
 */
#include "kcdbg/variables_window.h"

#include <algorithm>

#include "kcdbg/commands.h"
#include "kcdbg/texts.h"
#include "kcdbg/value_text.h"
#include "tui/terminal/keys.h"

namespace kcdbg {

namespace {

const std::vector<runner::debug::Variable>& variablesOf(const Session& session) {
  return session.program().table.variables;
}

}  // namespace

VariablesView::VariablesView(const tui::Rect& bounds, const Session& session) : LineList(bounds), session_(session) {
  // Width and line count are measured once, here, so the variable table must keep its size and
  // names while the view exists.
  for (const auto& v : variablesOf(session)) nameWidth_ = std::max(nameWidth_, v.name.size());
  setLineCount(static_cast<int>(variablesOf(session).size()));
}

const runner::debug::Variable* VariablesView::chosenVariable() const {
  const auto& variables = variablesOf(session_);
  return cursorLine() < static_cast<int>(variables.size()) ? &variables[static_cast<size_t>(cursorLine())] : nullptr;
}

std::string VariablesView::lineText(int line) const {
  const runner::debug::Variable& v = variablesOf(session_)[static_cast<size_t>(line)];
  // While the session is not runnable the debugger is not asked: the line gets no bytes and no
  // watch mark.
  if (!session_.runnable()) return variableLine(v, {}, nameWidth_, false);
  return variableLine(v, session_.debugger().bytesOf(v), nameWidth_, session_.debugger().watches(v.name));
}

void VariablesView::lineChosen(int) { putEvent(tui::Event::command(cmEditVariable)); }

void VariablesView::handleEvent(tui::Event& event) {
  if (event.what == tui::evKeyDown && event.key.keyCode == tui::kbSpace) {
    putEvent(tui::Event::command(cmWatchVariable));
    clearEvent(event);
    return;
  }
  LineList::handleEvent(event);
}

VariablesWindow* makeVariablesWindow(const tui::Rect& bounds, const Session& session) {
  return new VariablesWindow(bounds, std::string(texts::variablesTitle), tui::wnNoNumber, tui::WindowPalette::cyan,
                             session);
}

}  // namespace kcdbg
