// A source file in its window: the line of the statement the program
// stands at and the lines with a breakpoint are marked; the cursor line is
// where F2 and F4 act.
#pragma once
#include <string>
#include <vector>

#include "kcdbg/line_list.h"
#include "kcdbg/session.h"
#include "kcdbg/view_window.h"

namespace kcdbg {

class SourceView : public LineList {
public:
  SourceView(const tui::Rect& bounds, const Session& session, uint16_t file);
  uint16_t file() const { return file_; }
  // The line number (from 1) the cursor stands on.
  uint32_t cursorLineNumber() const { return static_cast<uint32_t>(cursorLine() + 1); }
  // The program's line, when it stands in this file.
  std::optional<uint32_t> currentLine() const;

protected:
  std::string lineText(int line) const override;
  uint8_t lineColour(int line, bool cursor) const override;

private:
  const Session& session_;
  uint16_t file_;
  std::vector<std::string> lines_;
};

using SourceWindow = ViewWindow<SourceView>;
// The source's window, numbered for Alt+number, titled with its file.
SourceWindow* makeSourceWindow(const tui::Rect& bounds, const Session& session, uint16_t file, int number);

}  // namespace kcdbg
