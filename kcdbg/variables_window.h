// Every declared variable with its kind, address and value; Enter asks to
// edit the value, Space to stop when it changes.
#pragma once
#include "kcdbg/line_list.h"
#include "kcdbg/session.h"
#include "kcdbg/view_window.h"

namespace kcdbg {

class VariablesView : public LineList {
public:
  VariablesView(const tui::Rect& bounds, const Session& session);
  // The variable at the cursor, or null (a program without any).
  const runner::debug::Variable* chosenVariable() const;
  void handleEvent(tui::Event& event) override;

protected:
  std::string lineText(int line) const override;
  void lineChosen(int line) override;

private:
  const Session& session_;
  size_t nameWidth_ = 0;
};

using VariablesWindow = ViewWindow<VariablesView>;
VariablesWindow* makeVariablesWindow(const tui::Rect& bounds, const Session& session);

}  // namespace kcdbg
