// A whole full-screen program on the in-memory terminal, in a fresh current
// directory that is removed afterwards; the program goes before its directory.
#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "tests/support/temp_dir_test.h"
#include "tui/terminal/memory_terminal.h"

template <class App>
class ScreenAppTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        enterDir();
    }
    void TearDown() override {
        app.reset();
        TempDirTest::TearDown();
    }

    // The program on a fresh screen, built from the terminal and the rest.
    template <class... Rest>
    void startApp(int width, int height, Rest&&... rest) {
        term = new tui::MemoryTerminal(width, height);
        app = std::make_unique<App>(std::unique_ptr<tui::Terminal>(term), std::forward<Rest>(rest)...);
    }
    // A check made when the script reaches this point.
    void then(std::function<void()> check) { term->pushAction(std::move(check)); }

    tui::MemoryTerminal* term = nullptr;
    std::unique_ptr<App> app;
};
