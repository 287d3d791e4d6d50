// The modes of a pseudo-terminal taken raw (or only its keys) and put back,
// from ordinary code and from the handler of a signal that ends the program.
#include "tui/terminal/terminal_modes.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace tui {
namespace {

struct Pty {
    int master = -1, slave = -1;
    Pty() { EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
    ~Pty() {
        close(master);
        close(slave);
    }
    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(TuiTerminalModes, RawAndKeysOnlyAreSetAndTheSavedModesComeBack) {
    Pty pty;
    const termios before = pty.modes();
    TerminalModes modes;
    ASSERT_TRUE(modes.save(pty.slave));

    ASSERT_TRUE(modes.setRaw());
    termios raw = pty.modes();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_iflag & ICRNL, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 0);  // reads never block: the caller polls

    // Only the keys: the key signals and the output processing stay.
    ASSERT_TRUE(modes.setKeys());
    termios keys = pty.modes();
    EXPECT_EQ(keys.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(keys.c_lflag & ISIG, before.c_lflag & ISIG);
    EXPECT_EQ(keys.c_oflag, before.c_oflag);
    EXPECT_EQ(keys.c_cc[VMIN], 0);

    modes.restore();
    EXPECT_TRUE(sameModes(pty.modes(), before));
    // take() after a stop sets the last modes again.
    modes.take();
    EXPECT_TRUE(sameModes(pty.modes(), keys));
    modes.restore(true);
    EXPECT_TRUE(sameModes(pty.modes(), before));
}

TEST(TuiTerminalModes, NotATerminalIsRefusedAndNothingIsSet) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TerminalModes modes;
    EXPECT_FALSE(modes.save(fds[0]));
    EXPECT_FALSE(modes.setRaw());
    EXPECT_FALSE(modes.setKeys());
    modes.restore();  // with nothing saved: nothing to do, no crash
    close(fds[0]);
    close(fds[1]);
}

TerminalModes endingModes;
int endingFd = -1;

// What a program's handler does: the leave sequence, the modes, then the end.
void onEnd(int signal) {
    writeToTerminal(endingFd, "bye");
    endingModes.restore();
    raiseDefault(signal);
}

TEST(TuiTerminalModes, AHandlerPutsTheModesBackAndTheSignalStillEndsTheProgram) {
    Pty pty;
    const termios before = pty.modes();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        endingFd = pty.slave;
        if (!endingModes.save(pty.slave) || !endingModes.setRaw()) _exit(1);
        std::signal(SIGTERM, onEnd);
        [[maybe_unused]] ssize_t w = write(ready[1], "r", 1);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_FALSE(sameModes(pty.modes(), before));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(sameModes(pty.modes(), before));
    char buffer[16] = {};
    pollfd p{pty.master, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    EXPECT_EQ(std::string(buffer, size_t(read(pty.master, buffer, sizeof buffer))), "bye");
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace tui
