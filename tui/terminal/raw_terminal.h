// A terminal taken by a program that draws it itself with ANSI sequences:
// raw keys (Ctrl-C, Ctrl-Z arrive as bytes), the alternate screen, SGR
// mouse reports and a hidden cursor; or only its keys, for a program that
// writes lines and echoes what is typed itself. Everything put back on
// leave(), at exit and on the signals that end a process.
#pragma once

#include "tui/terminal/geometry.h"

namespace tui {

class RawTerminal {
public:
    RawTerminal() = default;
    ~RawTerminal() { leave(); }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    // False when the descriptors are not a terminal.
    bool enter(int inFd, int outFd);
    // Keys one by one as typed, unechoed, Enter as CR; output, Ctrl-C and
    // Ctrl-Z (its signals) stay as they were. enter() may follow.
    bool enterKeys(int inFd);
    void leave();
    bool active() const { return active_; }
    Point size() const;
    // The terminal was resized since the last call.
    bool takeResize();

private:
    bool keepModes(int inFd);
    void takeWithSignals();

    bool active_ = false;
    int outFd_ = -1;
};

}  // namespace tui
