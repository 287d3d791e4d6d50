// The user's cursor shape: asked of an xterm, taken out of the key input,
// put back at the end. The console terminal runs in a pseudo-terminal that
// this test plays, answering the request or not.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "tui/terminal/cursor_shape_query.h"
#include "tui/terminal/keys.h"
#include "tui/terminal/terminal.h"

namespace tui {
namespace {

TEST(TuiCursorShapeQuery, TakesTheAnswerOutOfTheKeysWhereverItIsCut) {
    struct Case {
        std::vector<std::string> reads;  // at 0 ms, the deadline not passed
        std::string keys;
        std::string restore;  // what the end writes when the program set no shape
    };
    const Case cases[] = {
        {{"\x1BP1$r4 q\x1B\\"}, "", "\x1B[4 q"},
        {{"a\x1BP1$r2 q\x1B\\b"}, "ab", "\x1B[2 q"},
        {{"a\x1B", "P1$r", "6 q\x1B", "\\b"}, "ab", "\x1B[6 q"},  // cut anywhere, even in its end
        {{"\x1BP0$r\x1B\\x"}, "x", ""},                           // no such request: shape unknown
        {{"\x1BPa", "b"}, "\x1BPab", ""},                         // Alt+Shift+P, then a: keys
        {{"\x1B[A\x1BP1$r1 q\x1B\\\x1BP1$r3 q\x1B\\"}, "\x1B[A\x1BP1$r3 q\x1B\\", "\x1B[1 q"},  // one answer only
    };
    for (const Case& c : cases) {
        CursorShapeQuery query;
        query.asked(0);
        std::string keys;
        for (const std::string& r : c.reads) keys += query.filter(r, 0);
        EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.reads);
        EXPECT_EQ(query.restore(false), c.restore) << testing::PrintToString(c.reads);
    }
}

TEST(TuiCursorShapeQuery, WithoutAnAnswerTheHeldStartIsKeysAfterTheDeadline) {
    CursorShapeQuery query;
    EXPECT_EQ(query.filter("\x1BP1$r", 0), "\x1BP1$r");  // never asked: nothing is taken
    query.asked(0);
    EXPECT_EQ(query.filter("\x1BP1$r", 0), "");
    EXPECT_EQ(query.releaseHeld(CursorShapeQuery::answerWaitMs - 1), "");
    EXPECT_TRUE(query.waiting(CursorShapeQuery::answerWaitMs - 1));
    EXPECT_EQ(query.releaseHeld(CursorShapeQuery::answerWaitMs), "\x1BP1$r");
    EXPECT_FALSE(query.waiting(CursorShapeQuery::answerWaitMs));
    EXPECT_EQ(query.restore(false), "");
    EXPECT_EQ(query.restore(true), "\x1B[0 q");             // the terminal's default, after a shape of ours
    EXPECT_EQ(query.filter("\x1BP1$r4 q\x1B\\", 500), "");  // a late answer still never types
    EXPECT_EQ(query.restore(true), "\x1B[4 q");
}

TEST(TuiCursorShapeQuery, OnlyAnXtermIsAsked) {
    EXPECT_TRUE(CursorShapeQuery::worthAsking("xterm-256color", nullptr));
    EXPECT_TRUE(CursorShapeQuery::worthAsking("screen", "XTerm(388)"));
    EXPECT_FALSE(CursorShapeQuery::worthAsking("tmux-256color", nullptr));
    EXPECT_FALSE(CursorShapeQuery::worthAsking(nullptr, ""));
}

// ---- the console terminal in a pseudo-terminal ----------------------------

struct Played {
    std::string written;  // every byte the program wrote
    int status = -1;      // its exit status: the keys it got besides q
};

// In the child: the console terminal takes the pty, shows a frame, and reads
// keys until q; the exit status counts the other keys it got.
[[noreturn]] void runTerminalUntilQ(const char* term) {
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("XTERM_VERSION");
    std::string error;
    auto terminal = openConsoleTerminal(error);
    if (!terminal) _exit(100);
    terminal->flush();
    int others = 0;
    Event e;
    while (terminal->nextEvent(e, 5000) && !(e.what == evKeyDown && e.key.charCode() == 'q')) ++others;
    terminal.reset();
    _exit(others);
}

// Reads what the program writes until it holds `wanted` (or, empty, until
// the end); false on a timeout.
bool readUntil(int master, std::string& written, const std::string& wanted) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (wanted.empty() || written.find(wanted) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{master, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return false;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return wanted.empty();  // EIO: the program has ended
        written.append(buffer, size_t(n));
    }
    return true;
}

// The program's run, with the terminal's answers to the request (none: not
// answered) written once the request is seen, then q.
Played play(const char* term, const std::vector<std::string>& answers, bool requestExpected) {
    Played played;
    winsize size{25, 80, 0, 0};
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return played;
    if (pid == 0) runTerminalUntilQ(term);
    const std::string request(CursorShapeQuery::request);
    EXPECT_EQ(readUntil(master, played.written, requestExpected ? request : "\x1B[?2004h"), true);
    for (const std::string& a : answers) {
        EXPECT_EQ(write(master, a.data(), a.size()), ssize_t(a.size()));
        usleep(2000);
    }
    EXPECT_EQ(write(master, "q", 1), 1);
    readUntil(master, played.written, "");
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    played.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return played;
}

const std::regex anyShape("\x1B\\[[0-9]* q");

TEST(TuiConsoleTerminalCursorShape, PutsBackTheShapeTheTerminalAnswered) {
    for (const auto& answers :
         {std::vector<std::string>{"\x1BP1$r4 q\x1B\\"}, std::vector<std::string>{"\x1BP1$r", "4 q\x1B\\"}}) {
        Played p = play("xterm-256color", answers, true);
        EXPECT_EQ(p.status, 0) << "the answer reached the keys";
        size_t request = p.written.find(CursorShapeQuery::request);
        size_t restored = p.written.rfind("\x1B[4 q");
        ASSERT_NE(restored, std::string::npos) << testing::PrintToString(p.written);
        EXPECT_LT(request, restored);
    }
}

TEST(TuiConsoleTerminalCursorShape, NoAnswerOrNoXtermWritesNoShapeAtAll) {
    struct Case {
        const char* term;
        bool asked;
    };
    for (const Case& c : {Case{"xterm-256color", true}, Case{"linux", false}}) {
        Played p = play(c.term, {}, c.asked);
        EXPECT_EQ(p.status, 0) << c.term;
        EXPECT_EQ(p.written.find(CursorShapeQuery::request) != std::string::npos, c.asked) << c.term;
        EXPECT_FALSE(std::regex_search(p.written, anyShape)) << c.term << ": " << testing::PrintToString(p.written);
    }
}

}  // namespace
}  // namespace tui
