#include "tui/terminal/raw_terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "tui/terminal/terminal_modes.h"

namespace tui {

namespace {

// Alternate screen, cursor hidden, button and drag reports in SGR form.
constexpr char enterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[H\x1b[2J";
constexpr char leaveSequence[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr int endingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What a signal handler needs to put the terminal back, kept beforehand.
struct SavedState {
    TerminalModes modes;
    int outFd = -1;
    bool screen = false;  // the alternate screen and mouse too, not just the keys
    std::atomic<bool> taken{false};
};
SavedState saved;
std::atomic<bool> resized{false};

// Safe in a signal handler; typed keys the program did not read stay unread.
void restore() {
    if (!saved.taken.exchange(false)) return;
    if (saved.screen) writeToTerminal(saved.outFd, leaveSequence);
    saved.modes.restore(true);
}

void onEndingSignal(int signal) {
    restore();
    raiseDefault(signal);
}

void onResize(int) { resized = true; }

// Safe in a signal handler: the alternate screen, once the modes are set.
void showScreen() {
    if (saved.screen) writeToTerminal(saved.outFd, enterSequence);
    saved.taken = true;
}

// Safe in a signal handler: raw mode and the alternate screen again.
void take() {
    saved.modes.take();
    showScreen();
}

void onSuspend(int);

// Back from a stop: the terminal is taken again and the screen drawn whole.
void onContinue(int) {
    if (saved.taken) return;
    take();
    std::signal(SIGTSTP, onSuspend);
    resized = true;
}

// A stop from outside (raw keys send no Ctrl-Z signal): the terminal is
// given back first. Without job control (no shell to continue us) the
// system drops the stop, so the raise returns at once, and the terminal is
// taken again as after a continue.
void onSuspend(int) {
    restore();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    onContinue(SIGCONT);
}

// With only the keys taken, Ctrl-C stays the signal its owner handles.
void watchSignals(bool on) {
    for (int s : endingSignals)
        if (saved.screen || s != SIGINT) std::signal(s, on ? onEndingSignal : SIG_DFL);
    std::signal(SIGWINCH, on ? onResize : SIG_DFL);
    std::signal(SIGTSTP, on ? onSuspend : SIG_DFL);
    std::signal(SIGCONT, on ? onContinue : SIG_DFL);
}

}  // namespace

bool RawTerminal::enter(int inFd, int outFd) {
    if (active_ && saved.screen) return true;
    if (!isatty(outFd) || !keepModes(inFd) || !saved.modes.setRaw()) return false;
    saved.outFd = outFd;
    saved.screen = true;
    outFd_ = outFd;
    takeWithSignals();
    return true;
}

bool RawTerminal::enterKeys(int inFd) {
    if (active_) return true;
    if (!keepModes(inFd) || !saved.modes.setKeys()) return false;
    saved.screen = false;
    takeWithSignals();
    return true;
}

// The modes to put back, kept when the terminal is first taken.
bool RawTerminal::keepModes(int inFd) {
    if (active_) return true;
    if (!saved.modes.save(inFd)) return false;
    static const bool registered = std::atexit(restore) == 0;
    (void)registered;
    return true;
}

void RawTerminal::takeWithSignals() {
    showScreen();
    watchSignals(true);
    active_ = true;
}

void RawTerminal::leave() {
    if (!active_) return;
    restore();
    watchSignals(false);
    active_ = false;
}

Point RawTerminal::size() const {
    struct winsize w {};
    if (ioctl(outFd_, TIOCGWINSZ, &w) != 0 || w.ws_col == 0) return {80, 25};
    return {w.ws_col, w.ws_row};
}

bool RawTerminal::takeResize() { return resized.exchange(false); }

}  // namespace tui
