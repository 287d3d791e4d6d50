// A demo application on an in-memory terminal, and screen helpers.
#pragma once
#include <memory>
#include <string>

#include "tests/tui/demo_app.h"
#include "tui/terminal/memory_terminal.h"

struct DemoRun {
    tui::MemoryTerminal* term;
    std::unique_ptr<demo::DemoApp> app;

    explicit DemoRun(int width = 80, int height = 25, bool numbered = true) {
        auto t = std::make_unique<tui::MemoryTerminal>(width, height);
        // The pointer must be taken before the move, which leaves t null. From then on the
        // application owns the terminal, so term must not be used once app is gone.
        term = t.get();
        app = std::make_unique<demo::DemoApp>(std::move(t), numbered);
    }
    void run() { app->run(); }
    std::string row(int y) const { return term->rowText(y); }
    bool shows(std::string_view text) const { return term->contains(text); }
    tui::Point at(std::string_view text) const { return term->find(text); }
};
