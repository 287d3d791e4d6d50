// A debugger window: one view filling its frame, made with the window.
#pragma once
#include <string>
#include <utility>

#include "tui/controls/window.h"

namespace kcdbg {

template <class Content>
class ViewWindow : public tui::Window {
public:
  // The view is made inside the frame from args.
  template <class... Args>
  ViewWindow(const tui::Rect& bounds, std::string title, int number, tui::WindowPalette colours, Args&&... args)
      : Window(bounds, std::move(title), number) {
    flags = tui::wfMove | tui::wfGrow | tui::wfZoom;
    palette = colours;
    view_ = new Content(extent().grown(-1, -1), std::forward<Args>(args)...);
    insert(view_);
  }
  Content* view() const { return view_; }

private:
  Content* view_;
};

}  // namespace kcdbg
