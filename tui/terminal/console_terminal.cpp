// The real terminal: ncursesw draws the cells; input bytes are read from
// standard input and decoded by our own KeyDecoder.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "tui/terminal/charset.h"
#include "tui/terminal/cursor_shape_query.h"
#include "tui/terminal/key_decoder.h"
#include "tui/terminal/signal_ignored.h"
#include "tui/terminal/terminal.h"
#include "tui/terminal/terminal_modes.h"

// Last: term.h defines macros with ordinary names (buttons, lines, columns).
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#undef buttons
#undef lines
#undef columns

namespace tui {

namespace {

// Mouse: press/release, motion while held, SGR reports; bracketed paste;
// Alt sent as an ESC prefix in xterm (its own setting saved and restored).
// The cursor's shape is put back apart (SignalState::shape).
constexpr char modesOn[] = "\x1B[?1000h\x1B[?1002h\x1B[?1006h\x1B[?2004h\x1B[?1036s\x1B[?1036h";
constexpr char modesOff[] = "\x1B[?1036r\x1B[?2004l\x1B[?1006l\x1B[?1002l\x1B[?1000l";

// What a signal handler needs to put the terminal back, prepared beforehand.
struct SignalState {
    TerminalModes modes;         // standard input's, as they were before curses
    char leave[256] = {};        // modes off, normal screen, cursor shown
    char shape[16] = {};         // the user's cursor shape back, or nothing
    char enter[256] = {};        // alternate screen, modes on
    char normalCursor[64] = {};  // after the shape reset: xterm's would still blink
    char clearScreen[64] = {};   // only without an alternate screen: the last frame must not stay
    int wakeWrite = -1;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t termination = 0;
    bool active = false;
};
SignalState sigState;

// Safe in a signal handler.
void writeOut(const char* s) { writeToTerminal(STDOUT_FILENO, s); }

uint64_t monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

void wake() {
    if (sigState.wakeWrite >= 0) {
        char c = 0;
        [[maybe_unused]] ssize_t r = ::write(sigState.wakeWrite, &c, 1);
    }
}

// A child that took the terminal's foreground group (an interactive shell)
// may still hold it, and our writes and mode changes would stop us with
// SIGTTOU: it is ignored meanwhile, and the foreground comes back to our
// group. Safe in a signal handler.
class TerminalTakenBack {
public:
    TerminalTakenBack() {
        pid_t ours = getpgrp();
        if (tcgetpgrp(STDIN_FILENO) != ours) tcsetpgrp(STDIN_FILENO, ours);
    }

private:
    SignalIgnored stopOnOutput_{SIGTTOU};  // set up before the body takes the foreground
};

void leaveForSignal() {
    TerminalTakenBack taken;
    writeOut(sigState.shape);
    writeOut(sigState.leave);
    sigState.modes.restore();
}

void onResize(int) {
    sigState.resized = 1;
    wake();
}

void onTermination(int signal) {
    sigState.termination = signal;
    wake();
}

void onStop(int) {
    int saved = errno;
    leaveForSignal();
    // SIGSTOP stops even a process group without a shell's job control.
    kill(getpid(), SIGSTOP);
    errno = saved;
}

// Continued, after our own stop or a SIGSTOP from outside (whose shell may
// have changed the terminal): the event loop takes the terminal again.
void onContinue(int) {
    sigState.continued = 1;
    wake();
}

void onCrash(int signal) {
    leaveForSignal();
    raiseDefault(signal);
}

// Signals whose default ends the program at once (with a core dump). Not
// SIGXFSZ: the program ignores it, so a file-size limit fails a save instead
// of ending the editor with every unsaved text.
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU};
constexpr int terminationSignals[] = {SIGHUP, SIGTERM, SIGINT};

void installHandlers() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onResize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = onStop;
    sigaction(SIGTSTP, &sa, nullptr);
    sa.sa_handler = onContinue;
    sigaction(SIGCONT, &sa, nullptr);
    sa.sa_handler = onTermination;
    for (int s : terminationSignals) sigaction(s, &sa, nullptr);
    sa.sa_handler = onCrash;
    for (int s : crashSignals) sigaction(s, &sa, nullptr);
}

void removeHandlers() {
    std::signal(SIGWINCH, SIG_DFL);
    std::signal(SIGTSTP, SIG_DFL);
    std::signal(SIGCONT, SIG_DFL);
    for (int s : terminationSignals) std::signal(s, SIG_DFL);
    for (int s : crashSignals) std::signal(s, SIG_DFL);
}

// The terminal's entry for capName, or fallback when it has none.
const char* capOr(const char* capName, const char* fallback) {
    char* cap = tigetstr(const_cast<char*>(capName));
    return cap && cap != reinterpret_cast<char*>(-1) ? cap : fallback;
}

bool hasCap(const char* capName) { return capOr(capName, nullptr) != nullptr; }

// Appends as much of text as fits, always ending the string.
template <size_t N>
void append(char (&out)[N], const char* text) {
    std::strncat(out, text, N - std::strlen(out) - 1);
}

template <size_t N>
void appendCap(char (&out)[N], const char* capName, const char* fallback) {
    append(out, capOr(capName, fallback));
}

// The strings the handlers and the suspend write, from the terminal's own entries.
void prepareSignalStrings() {
    SignalState& st = sigState;
    st.leave[0] = st.enter[0] = st.normalCursor[0] = st.clearScreen[0] = 0;
    appendCap(st.normalCursor, "cnorm", "\x1B[?25h");
    append(st.leave, modesOff);
    appendCap(st.leave, "rmcup", "\x1B[?1049l");
    appendCap(st.leave, "cnorm", "\x1B[?25h");
    appendCap(st.enter, "smcup", "\x1B[?1049h");
    append(st.enter, modesOn);
    if (!hasCap("smcup")) appendCap(st.clearScreen, "clear", "\x1B[H\x1B[2J");
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses'.
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class ConsoleTerminal : public Terminal {
public:
    ConsoleTerminal(SCREEN* screen, bool unicode, const CursorShapeQuery& shapeQuery)
        : screen_(screen), unicode_(unicode), shapeQuery_(shapeQuery) {
        int fds[2];
        if (pipe(fds) == 0) {
            wakeRead_ = fds[0];
            sigState.wakeWrite = fds[1];
            fcntl(wakeRead_, F_SETFL, O_NONBLOCK);
            fcntl(fds[1], F_SETFL, O_NONBLOCK);
            fcntl(fds[0], F_SETFD, FD_CLOEXEC);
            fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        }
        setupColours();
        enterModes();
        installHandlers();
        sigState.active = true;
    }

    ~ConsoleTerminal() override {
        leaveModes();
        removeHandlers();
        delscreen(screen_);
        sigState.active = false;
        if (wakeRead_ >= 0) close(wakeRead_);
        if (sigState.wakeWrite >= 0) close(sigState.wakeWrite);
        sigState.wakeWrite = -1;
    }

    Point size() const override { return {COLS, LINES}; }

    void writeRow(int x, int y, const Cell* cells, int count) override {
        if (y < 0 || y >= LINES || x < 0 || x >= COLS) return;
        count = std::min(count, COLS - x);
        row_.resize(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            wchar_t wc[2] = {unicode_ ? wchar_t(glyphOf(cells[i].ch)) : wchar_t(asciiFallbackOf(cells[i].ch)), 0};
            attr_t attrs;
            short pair;
            attributesOf(cells[i].attr, attrs, pair);
            setcchar(&row_[i], wc, attrs, pair, nullptr);
        }
        mvadd_wchnstr(y, x, row_.data(), count);
    }

    void setCursor(Point where, CursorShape shape) override {
        cursor_ = where;
        shape_ = shape;
    }

    void flush() override {
        if (shape_ == CursorShape::hidden) {
            curs_set(0);
        } else {
            curs_set(1);
            move(std::clamp(cursor_.y, 0, LINES - 1), std::clamp(cursor_.x, 0, COLS - 1));
        }
        refresh();
        if (shape_ != shownShape_ && shape_ != CursorShape::hidden) {
            writeOut(shape_ == CursorShape::block ? "\x1B[2 q" : "\x1B[4 q");
            shownShape_ = shape_;
            if (!shapeSet_) {
                shapeSet_ = true;
                keepShapeForSignals();
            }
        }
    }

    bool nextEvent(Event& event, int timeoutMs) override {
        uint64_t deadline = timeoutMs >= 0 ? nowMs() + uint64_t(timeoutMs) : 0;
        for (;;) {
            if (!queue_.empty()) {
                event = std::move(queue_.front());
                queue_.pop_front();
                return true;
            }
            if (closed_) return false;
            if (takeSignalEvents()) continue;
            switch (waitForInput(waitMs(timeoutMs, deadline))) {
            case Wait::broken: return false;
            case Wait::timedOut:
                feedDecoder(shapeQuery_.releaseHeld(nowMs()));
                if (!flushDecoderIfDue() && timeoutMs >= 0 && nowMs() >= deadline) return false;
                break;
            case Wait::woke:
                if (sigState.termination) return false;
                break;
            }
        }
    }

    uint64_t nowMs() override { return monotonicMs(); }

    bool inputClosed() const override { return closed_ && queue_.empty(); }

    int takeTerminationSignal() override {
        int s = sigState.termination;
        sigState.termination = 0;
        return s;
    }

    void suspend() override { leaveModes(); }

    void resume() override {
        enterModes();
        tcflush(STDIN_FILENO, TCIFLUSH);  // what was typed for the child is not ours
        decoder_ = KeyDecoder();
        queue_.clear();
        resizeToTerminal();
    }

private:
    enum class Wait { timedOut, woke, broken };

    // Until the caller's deadline (-1: none), or sooner when what waits in
    // the decoder is due to be taken as it stands.
    int waitMs(int timeoutMs, uint64_t deadline) {
        uint64_t now = nowMs();
        int wait = -1;
        if (timeoutMs >= 0) wait = now >= deadline ? 0 : int(deadline - now);
        int delay = decoder_.pendingDelayMs();
        for (uint64_t due : {delay >= 0 ? lastInputMs_ + uint64_t(delay) : 0, shapeQuery_.heldUntil()}) {
            if (due == 0) continue;
            int untilDue = now >= due ? 0 : int(due - now);
            if (wait < 0 || wait > untilDue) wait = untilDue;
        }
        return wait;
    }

    // What waits in the decoder is taken as it stands after its delay with no further byte.
    bool flushDecoderIfDue() {
        int delay = decoder_.pendingDelayMs();
        if (delay < 0 || nowMs() < lastInputMs_ + uint64_t(delay)) return false;
        std::vector<Event> out;
        decoder_.flushPending(out);
        for (Event& e : out) queue_.push_back(std::move(e));
        return true;
    }

    // Waits for input or a signal handler's wake-up, and reads what came.
    Wait waitForInput(int waitMs) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        int ready = poll(fds, wakeRead_ >= 0 ? 2 : 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) return Wait::woke;
            closed_ = true;
            return Wait::broken;
        }
        if (ready == 0) return Wait::timedOut;
        if (wakeRead_ >= 0 && (fds[1].revents & POLLIN)) {
            char buf[64];
            while (::read(wakeRead_, buf, sizeof buf) > 0) {
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
        return Wait::woke;
    }

    void setupColours() {
        if (!has_colors()) return;
        start_color();
        fullColour_ = COLORS >= 16 && COLOR_PAIRS > 256;
        colour_ = fullColour_ || COLOR_PAIRS >= 64;
    }

    // The pair of a colour attribute, set up when first used: the start sets
    // up only the few the first frame shows, not all 256.
    short pairFor(int fg, int bg) {
        int pair = pairOf(fg, bg);
        // Pair 0 is the terminal's own grey on black.
        if (pair == 0 || pairReady_[size_t(pair)]) return short(pair);
        int bright = fullColour_ ? 8 : 0;  // with 8 colours the bright ones come as bold
        auto colour = [bright](int c) { return short(cursesColour[c & 7] + (c & bright)); };
        init_pair(short(pair), colour(fg), colour(bg));
        pairReady_[size_t(pair)] = true;
        return short(pair);
    }

    // 16 colours: one pair per attribute. 8 colours (the Linux console has 64
    // pairs): grey on black takes pair 0 and black on black its number 7.
    int pairOf(int fg, int bg) const {
        if (fullColour_) return bg * 16 + fg + 1;
        int pair = (bg & 7) * 8 + (fg & 7);
        return pair == 7 ? 0 : pair == 0 ? 7 : pair;
    }

    void attributesOf(uint8_t attr, attr_t& attrs, short& pair) {
        int fg = attr & 0x0F, bg = attr >> 4;
        attrs = A_NORMAL;
        pair = 0;
        if (!colour_) {
            if (bg != 0) attrs |= A_REVERSE;
            if (fg & 8) attrs |= A_BOLD;
            return;
        }
        if (!fullColour_ && (fg & 8)) attrs |= A_BOLD;
        pair = pairFor(fg, bg);
    }

    void enterModes() {
        TerminalTakenBack taken;
        reset_prog_mode();
        refresh();
        writeOut(modesOn);
        shownShape_ = CursorShape::hidden;
        clearok(curscr, TRUE);
    }

    void leaveModes() {
        TerminalTakenBack taken;
        awaitShapeAnswer();
        writeOut(shapeQuery_.restore(shapeSet_).c_str());
        writeOut(modesOff);
        writeOut(sigState.normalCursor);
        // Left already (an end while a child runs): a second leave would put
        // the cursor back over what the child showed.
        if (!isendwin()) {
            curs_set(1);
            endwin();
            writeOut(sigState.clearScreen);
        }
        sigState.modes.restore();
    }

    void resizeToTerminal() {
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
            resizeterm(ws.ws_row, ws.ws_col);
        Event e;
        e.what = evResize;
        e.mouse.where = size();
        queue_.push_back(e);
    }

    bool takeSignalEvents() {
        bool any = false;
        if (sigState.continued) {
            sigState.continued = 0;
            reset_prog_mode();
            writeOut(sigState.enter);
            // The stop showed the cursor and reset its shape behind curses' back.
            curs_set(1);
            shownShape_ = CursorShape::hidden;
            clearok(curscr, TRUE);
            resizeToTerminal();
            any = true;
        }
        if (sigState.resized) {
            sigState.resized = 0;
            resizeToTerminal();
            any = true;
        }
        return any;
    }

    void readInput() {
        char buf[4096];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            // The terminal went away: the same as a hang-up signal.
            closed_ = true;
            if (!sigState.termination) sigState.termination = SIGHUP;
            return;
        }
        if (n < 0) return;
        lastInputMs_ = nowMs();
        bool waited = shapeQuery_.waiting(lastInputMs_) || shapeQuery_.heldUntil();
        feedDecoder(shapeQuery_.filter(std::string_view(buf, size_t(n)), lastInputMs_));
        if (waited) keepShapeForSignals();
    }

    void feedDecoder(const std::string& bytes) {
        if (bytes.empty()) return;
        std::vector<Event> out;
        decoder_.feed(bytes, out);
        for (Event& e : out)
            if (!(e.what == evKeyDown && e.key.keyCode == kbNoKey)) queue_.push_back(std::move(e));
    }

    // The end comes before the answer (a quick quit): it is read first, so
    // that it reaches neither the screen nor the shell after us.
    void awaitShapeAnswer() {
        for (uint64_t now = nowMs(); shapeQuery_.waiting(now) && !closed_; now = nowMs()) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, int(CursorShapeQuery::answerWaitMs)) <= 0) break;
            readInput();
        }
    }

    // What a stop or a crash writes for the cursor's shape.
    void keepShapeForSignals() {
        std::string restore = shapeQuery_.restore(shapeSet_);
        std::strncpy(sigState.shape, restore.c_str(), sizeof sigState.shape - 1);
    }

    SCREEN* screen_;
    bool unicode_;
    bool colour_ = false, fullColour_ = false;
    int wakeRead_ = -1;
    bool closed_ = false;
    KeyDecoder decoder_;
    uint64_t lastInputMs_ = 0;
    std::deque<Event> queue_;
    std::vector<cchar_t> row_;
    std::bitset<257> pairReady_;
    Point cursor_;
    CursorShape shape_ = CursorShape::hidden, shownShape_ = CursorShape::hidden;
    CursorShapeQuery shapeQuery_;
    bool shapeSet_ = false;  // the program has shown a shape of its own
};

// An xterm whose entry knows 8 colours (TERM=xterm) would show the bright
// ones as a bold font; the 256-colour entry of the same terminal gives its 16.
constexpr char xtermFullColour[] = "xterm-256color";

// The number of colours an entry knows, or -1 when there is no such entry.
int coloursOfEntry(const char* name) {
    int error = 0;
    if (setupterm(const_cast<char*>(name), STDOUT_FILENO, &error) != OK) return -1;
    int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    return colours;
}

// The entry to open: TERM's (null), or the full-colour one for an xterm.
// A name that tells its colours is not read an extra time to find out.
const char* terminalEntry(const char* termName) {
    if (!termName || std::strncmp(termName, "xterm", 5) != 0) return nullptr;
    if (std::strstr(termName, "256color") || std::strstr(termName, "direct")) return nullptr;
    if (coloursOfEntry(termName) != 8 || coloursOfEntry(xtermFullColour) < 16) return nullptr;
    return xtermFullColour;
}

// Every byte reaches the key decoder as it is typed, unechoed and untranslated.
void setInputModes() {
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    // curses must not cut a refresh short when input waits: that input may
    // change nothing on the screen, and the rest of the frame would stay unshown.
    typeahead(-1);
}

}  // namespace

std::unique_ptr<Terminal> openConsoleTerminal(std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    std::setlocale(LC_ALL, "");
    bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    sigState.modes.save(STDIN_FILENO);
    const char* termName = std::getenv("TERM");
    std::string term = termName ? termName : "(none)";
    SCREEN* screen = newterm(terminalEntry(termName), stdout, stdin);
    if (!screen) {
        error = "cannot use the terminal type " + term;
        return nullptr;
    }
    set_term(screen);
    // A terminal that cannot place the cursor (TERM=dumb) would show only garbage.
    if (!hasCap("cup")) {
        endwin();
        delscreen(screen);
        sigState.modes.restore();
        error = "the terminal type " + term + " cannot place the cursor";
        return nullptr;
    }
    setInputModes();
    prepareSignalStrings();
    def_prog_mode();
    // Asked before the first frame and answered with the first input: the
    // start never waits for it.
    CursorShapeQuery shapeQuery;
    if (CursorShapeQuery::worthAsking(termName, std::getenv("XTERM_VERSION"))) {
        writeToTerminal(STDOUT_FILENO, CursorShapeQuery::request);
        shapeQuery.asked(monotonicMs());
    }
    return std::make_unique<ConsoleTerminal>(screen, unicode, shapeQuery);
}

}  // namespace tui
