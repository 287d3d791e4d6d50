// Replays 10,000 scripted key events through the demo on a 132x50 in-memory
// terminal; every event ends in a full redraw of the frame and its diff.
#include <chrono>
#include <cstdio>

#include "tests/tui/demo_app.h"
#include "tui/terminal/memory_terminal.h"

using namespace tui;

namespace {

// A loop of keys that keeps the screen changing: a window opens, moves,
// zooms and closes, menus open and close, a dialog takes typing.
void scriptRound(MemoryTerminal& t) {
    t.pushKey(kbF4);
    t.pushKey(kbF6);
    t.pushKey(kbCtrlF5);
    t.pushKeys({kbRight, kbDown, kbLeft, kbUp, kbEnter});
    t.pushKey(kbF5);
    t.pushKey(kbF5);
    t.pushKey(kbAltW);
    t.pushKeys({kbDown, kbDown, kbUp, kbEsc});
    t.pushKey(kbF2);
    t.pushText("hello");
    t.pushKeys({kbTab, kbDown, kbTab, kbDown, kbEsc});
    t.pushKey(kbShiftF6);
    t.pushKey(kbAltF3);
}

constexpr int roundKeys = 1 + 1 + 1 + 5 + 2 + 1 + 4 + 1 + 5 + 5 + 1 + 1;
constexpr int standingWindows = 3;

}  // namespace

int main() {
    constexpr int events = 10000;
    auto owned = std::make_unique<MemoryTerminal>(132, 50);
    MemoryTerminal& t = *owned;
    int pushed = 0;
    for (; pushed < standingWindows; ++pushed) t.pushKey(kbF4);
    while (pushed + roundKeys <= events) {
        scriptRound(t);
        pushed += roundKeys;
    }
    while (pushed < events) {
        t.pushKey(kbF6);
        ++pushed;
    }
    demo::DemoApp app(std::move(owned));
    auto start = std::chrono::steady_clock::now();
    app.run();
    auto end = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(end - start).count();
    std::printf(
        "tui_bench: %d key events on 132x50, %.1f us total, %.2f us per event (target < 50), %d windows, %ld cells "
        "written\n",
        events, us, us / events, app.windowsMade, t.cellsWritten());
    return us / events < 50 ? 0 : 1;
}
