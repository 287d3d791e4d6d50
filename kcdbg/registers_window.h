// The registers and flags at the stop, those changed since the stop
// before in another colour, and under them what the stop was.
#pragma once
#include "kcdbg/session.h"
#include "kcdbg/view_window.h"

namespace kcdbg {

class RegistersView : public tui::View {
public:
  RegistersView(const tui::Rect& bounds, const Session& session);
  void draw() override;

private:
  const Session& session_;
};

using RegistersWindow = ViewWindow<RegistersView>;
RegistersWindow* makeRegistersWindow(const tui::Rect& bounds, const Session& session);

// What the last stop was, in a few words.
std::string stopSummary(const Session& session);

}  // namespace kcdbg
