// A view of numbered lines with a cursor line: arrows, pages, Home/End,
// clicks and the wheel move it; Enter and a double click choose the line.
// The windows of sources, variables and code are made of it.
#pragma once
#include <string>

#include "tui/views/view.h"

namespace kcdbg {

class LineList : public tui::View {
public:
  explicit LineList(const tui::Rect& bounds);

  int cursorLine() const { return cursorLine_; }
  // Moves the cursor there (kept within the lines), scrolled into view.
  void moveCursorTo(int line);
  void setLineCount(int count);

  void draw() override;
  void handleEvent(tui::Event& event) override;

protected:
  virtual std::string lineText(int line) const = 0;
  // The cells' colour; cursor: the cursor stands there in a selected view.
  virtual uint8_t lineColour(int line, bool cursor) const;
  // Enter or a double click on the line.
  virtual void lineChosen(int) {}

private:
  bool moveByKey(uint16_t keyCode);
  void scrollIntoView();

  int count_ = 0, cursorLine_ = 0, top_ = 0;
};

}  // namespace kcdbg
