// The demo on the real terminal (used by the tmux run).
#include <cstdio>

#include "tests/tui/demo_app.h"

int main() {
    std::string error;
    auto terminal = tui::openConsoleTerminal(error);
    if (!terminal) {
        std::fprintf(stderr, "tui_demo: %s\n", error.c_str());
        return 1;
    }
    demo::DemoApp app(std::move(terminal));
    app.run();
    return 0;
}
