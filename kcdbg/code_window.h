// The code of the statement the program stands at: each instruction's
// address, bytes and disassembly, the next one to run marked. Outside the
// program's statements (a DOS stub, a handler) the instructions from CS:IP.
#pragma once
#include <string>
#include <vector>

#include "kcdbg/line_list.h"
#include "kcdbg/session.h"
#include "kcdbg/view_window.h"

namespace kcdbg {

struct CodeLine {
  uint16_t offset = 0;
  std::string bytes;  // hexadecimal, a space between
  std::string text;   // the disassembly
  bool next = false;  // CS:IP stands here
};

// The lines of the statement's code, or of a few instructions from CS:IP.
std::vector<CodeLine> codeLinesAt(const Session& session);

class CodeView : public LineList {
public:
  CodeView(const tui::Rect& bounds, const Session& session);
  // Takes the code of the stop anew.
  void update();

protected:
  std::string lineText(int line) const override;
  uint8_t lineColour(int line, bool cursor) const override;

private:
  const Session& session_;
  std::vector<CodeLine> lines_;
};

using CodeWindow = ViewWindow<CodeView>;
CodeWindow* makeCodeWindow(const tui::Rect& bounds, const Session& session);

}  // namespace kcdbg
