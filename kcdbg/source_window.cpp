/*
 * Shows one source file with two mark columns before its text, and colours the lines that matter.
 * The text is read once, when the view is made, while breakpoints and the current line are asked
 * of the session whenever a line is drawn. Lines count from 0 in the list and from 1 in the
 * session, so both line methods add one before they ask.
 */
#include "kcdbg/source_window.h"

#include "kcdbg/source_text.h"

namespace kcdbg {

namespace {

constexpr char breakpointMark = '\x07', currentMark = '\x10';  // a dot and a triangle of the screen's set

// clang-format off
constexpr uint8_t breakpointColour        = 0x4F;  // white on red
constexpr uint8_t currentColour           = 0x30;  // black on cyan
constexpr uint8_t currentBreakpointColour = 0x34;  // red on cyan
// clang-format on

}  // namespace

// file must be a valid index into the program table's files; it is used unchecked.
SourceView::SourceView(const tui::Rect& bounds, const Session& session, uint16_t file)
    : LineList(bounds), session_(session), file_(file), lines_(sourceLines(session.program().table.files[file])) {
  setLineCount(static_cast<int>(lines_.size()));
  showCursor();
}

// After a failed compile this is the line of the error, if the error is in this file.
std::optional<uint32_t> SourceView::currentLine() const {
  const runner::debug::DebugStop& stop = session_.stop();
  if (session_.program().error) {
    const SourceError& e = *session_.program().error;
    if (session_.program().table.files[file_] == e.file) return e.line;
    return std::nullopt;
  }
  // runnable() must be tested first, as debugger() dereferences a pointer that is null without a
  // compiled program.
  if (!session_.runnable() || session_.debugger().ended() || !stop.statement || stop.statement->file != file_)
    return std::nullopt;
  return stop.statement->line;
}

std::string SourceView::lineText(int line) const {
  const uint32_t number = static_cast<uint32_t>(line + 1);
  std::string text;
  text += session_.breakpointAt(file_, number) ? breakpointMark : ' ';
  // An empty currentLine() equals no number, so the column then stays blank.
  text += currentLine() == number ? currentMark : ' ';
  return text + lines_[static_cast<size_t>(line)];
}

uint8_t SourceView::lineColour(int line, bool cursor) const {
  const uint32_t number = static_cast<uint32_t>(line + 1);
  const bool breakpoint = session_.breakpointAt(file_, number) != nullptr, current = currentLine() == number;
  // The current line wins over the breakpoint and the cursor; with a breakpoint too it has a
  // colour of its own, so neither mark is lost.
  if (current) return breakpoint ? currentBreakpointColour : currentColour;
  if (breakpoint) return breakpointColour;
  return LineList::lineColour(line, cursor);
}

SourceWindow* makeSourceWindow(const tui::Rect& bounds, const Session& session, uint16_t file, int number) {
  return new SourceWindow(bounds, session.program().table.files[file], number, tui::WindowPalette::blue, session, file);
}

}  // namespace kcdbg
