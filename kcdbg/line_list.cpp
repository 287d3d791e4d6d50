/*
 * Draws a scrolling list of lines and moves a cursor line through it, the text of each line coming
 * from the derived view's lineText. Keys and clicks go through moveCursorTo, which clamps the
 * line, scrolls it into view and redraws. The wheel works the other way round: it moves top_ first
 * and pulls the cursor after it.
 */
#include "kcdbg/line_list.h"

#include <algorithm>

#include "tui/terminal/keys.h"

namespace kcdbg {

namespace {

constexpr int textColour = 6, selectedColour = 7;  // the window palette's entries

}  // namespace

LineList::LineList(const tui::Rect& bounds) : View(bounds) {
  options |= tui::ofSelectable | tui::ofFirstClick;
  growMode = tui::gfGrowHiX | tui::gfGrowHiY;
  eventMask |= tui::evMouseWheel;
}

void LineList::setLineCount(int count) {
  count_ = std::max(count, 0);
  // Moved to where it already is, so that a shorter list pulls the cursor back to its new last
  // line.
  moveCursorTo(cursorLine_);
}

void LineList::moveCursorTo(int line) {
  cursorLine_ = std::clamp(line, 0, std::max(count_ - 1, 0));
  scrollIntoView();
  drawView();
}

// The cursor line a third down the view when it has to move, so the lines
// after it show too.
void LineList::scrollIntoView() {
  if (size_.y <= 0) return;
  if (cursorLine_ < top_ || cursorLine_ >= top_ + size_.y) top_ = cursorLine_ - size_.y / 3;
  top_ = std::clamp(top_, 0, std::max(count_ - size_.y, 0));
}

uint8_t LineList::lineColour(int, bool cursor) const { return getColor(cursor ? selectedColour : textColour); }

void LineList::draw() {
  // The height may have changed since the cursor last moved, and the cursor's row below depends on
  // top_.
  scrollIntoView();
  cursor_ = {0, cursorLine_ - top_};
  const bool selected = getState(tui::sfSelected);
  for (int y = 0; y < size_.y; ++y) {
    const int line = top_ + y;
    tui::DrawBuffer row(size_.x);
    if (line < count_) {
      const uint8_t colour = lineColour(line, selected && line == cursorLine_);
      row.fill(0, size_.x, ' ', colour);
      row.putText(0, lineText(line), colour);
    } else {
      row.fill(0, size_.x, ' ', getColor(textColour));
    }
    writeLine(0, y, size_.x, 1, row);
  }
}

bool LineList::moveByKey(uint16_t keyCode) {
  // At least one line, so paging still moves in a view one row high.
  const int page = std::max(size_.y - 1, 1);
  switch (keyCode) {
  case tui::kbUp: moveCursorTo(cursorLine_ - 1); return true;
  case tui::kbDown: moveCursorTo(cursorLine_ + 1); return true;
  case tui::kbPgUp: moveCursorTo(cursorLine_ - page); return true;
  case tui::kbPgDn: moveCursorTo(cursorLine_ + page); return true;
  case tui::kbCtrlPgUp: moveCursorTo(0); return true;
  case tui::kbCtrlPgDn: moveCursorTo(count_ - 1); return true;
  case tui::kbHome: moveCursorTo(top_); return true;
  case tui::kbEnd: moveCursorTo(top_ + size_.y - 1); return true;
  case tui::kbEnter: lineChosen(cursorLine_); return true;
  default: return false;
  }
}

void LineList::handleEvent(tui::Event& event) {
  View::handleEvent(event);
  if (event.what == tui::evKeyDown && moveByKey(event.key.keyCode)) {
    clearEvent(event);
  } else if (event.what == tui::evMouseWheel) {
    top_ = std::clamp(top_ + 3 * event.mouse.wheel, 0, std::max(count_ - size_.y, 0));
    cursorLine_ = std::clamp(cursorLine_, top_, std::max(top_, std::min(top_ + size_.y, count_) - 1));
    drawView();
    clearEvent(event);
  } else if (event.what == tui::evMouseDown) {
    const bool chosen = event.mouse.doubleClick;
    const int line = top_ + makeLocal(event.mouse.where).y;
    // A click below the last line leaves the cursor alone but is still used up.
    if (line < count_) {
      moveCursorTo(line);
      if (chosen) lineChosen(line);
    }
    clearEvent(event);
  }
}

}  // namespace kcdbg
