// The demo on the real terminal (used by the tmux run).
#include "tests/tui/demo_app.h"
#include "tui/app/run_on_console.h"

int main() { return tui::runOnConsole<demo::DemoApp>("tui_demo"); }
