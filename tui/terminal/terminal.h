// The terminal behind one small interface; the console implementation here,
// the in-memory one of the tests in memory_terminal.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "tui/terminal/cell.h"
#include "tui/terminal/event.h"

namespace tui {

enum class CursorShape { hidden, underline, block };

class Terminal {
public:
    virtual ~Terminal() = default;
    virtual Point size() const = 0;
    virtual void writeRow(int x, int y, const Cell* cells, int count) = 0;
    virtual void setCursor(Point where, CursorShape shape) = 0;
    virtual void flush() = 0;
    // Waits up to timeoutMs (negative: no limit) for input; false when none came.
    virtual bool nextEvent(Event& event, int timeoutMs) = 0;
    // A monotonic clock in milliseconds (double clicks, mouse auto-repeat).
    virtual uint64_t nowMs() = 0;
    // True once no input can ever come again (end of script, hang-up).
    virtual bool inputClosed() const = 0;
    // A hang-up or termination signal that came since the last call (0: none).
    virtual int takeTerminationSignal() { return 0; }
    // Hands the terminal back in its original modes (for a child process) and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

// The real terminal on ncursesw: alternate screen, raw mode, SGR mouse,
// bracketed paste, 16 colours. Fails with a message (nullptr) when standard
// input or output is not a terminal.
std::unique_ptr<Terminal> openConsoleTerminal(std::string& error);

}  // namespace tui
