#include "tui/app/child_process.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir_test.h"
#include "tests/tui/fixture.h"

namespace tui {
namespace {

// Any program runs children: the demo on the in-memory terminal.
class ChildProcess : public TempDirTest {
protected:
    DemoRun demo;
    MemoryTerminal* term = demo.term;
    demo::DemoApp* app = demo.app.get();
};

TEST_F(ChildProcess, RunsSuspendedAndTellsHowTheChildEnded) {
    struct Case {
        std::vector<std::string> arguments;
        ChildResult::Kind kind;
        int code;
    };
    const Case cases[] = {
        {{"-c", "exit 0"}, ChildResult::Kind::exited, 0},
        {{"-c", "exit 3"}, ChildResult::Kind::exited, 3},
        {{"-c", "kill -TERM $$"}, ChildResult::Kind::killed, SIGTERM},
    };
    int round = 0;
    for (const Case& c : cases) {
        ChildResult r = app->runSuspended("/bin/sh", c.arguments);
        EXPECT_EQ(r.kind, c.kind) << c.arguments[1];
        EXPECT_EQ(r.code, c.code) << c.arguments[1];
        ++round;
        EXPECT_EQ(term->suspendCount(), round);
        EXPECT_EQ(term->resumeCount(), round);
    }
}

TEST_F(ChildProcess, AStartThatFailsIsNotAChildThatFails) {
    ChildResult missing = runChild(path("no-such-program"), {});
    EXPECT_EQ(missing.kind, ChildResult::Kind::cannotStart);
    EXPECT_FALSE(missing.succeeded());
    writeFile(path("not-executable"), "#!/bin/sh\n");
    EXPECT_EQ(runChild(path("not-executable"), {}).kind, ChildResult::Kind::cannotStart);
    // a program without a slash is looked up in PATH
    EXPECT_TRUE(runChild("true", {}).succeeded());
}

TEST_F(ChildProcess, ShellFromComspecThenShellThenBinSh) {
    ScopedEnv comspec("COMSPEC", "/bin/comspec");
    ScopedEnv shell("SHELL", "/bin/shell");
    EXPECT_EQ(shellProgram(), "/bin/comspec");
    comspec.set(nullptr);
    EXPECT_EQ(shellProgram(), "/bin/shell");
    shell.set(nullptr);
    EXPECT_EQ(shellProgram(), "/bin/sh");
}

// In a terminal of its own, as an interactive shell would leave it: a job
// in the terminal's foreground group, the shell (here a plain sleep) in
// ours. How the job ended, as seen by its parent; a bad setup is -1.
int jobSignalAfterEndChild(bool jobIgnoresHangUp) {
    std::signal(SIGTTOU, SIG_IGN);
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        if (jobIgnoresHangUp) std::signal(SIGHUP, SIG_IGN);  // kept across exec
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    pid_t shell = fork();
    if (shell == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500 && tcgetpgrp(STDIN_FILENO) != job; ++i) usleep(1000);
    if (tcgetpgrp(STDIN_FILENO) != job) return -1;
    endChild(shell);
    int status = 0;
    if (waitpid(job, &status, 0) != job || !WIFSIGNALED(status)) return -1;
    return WTERMSIG(status);
}

TEST(TuiEndChild, EndsTheTerminalsForegroundJobTooKillingWhatIgnoresTheHangUp) {
    struct Case {
        bool ignoresHangUp;
        int signal;
    };
    for (const Case& c : {Case{false, SIGHUP}, Case{true, SIGKILL}}) {
        int terminal = -1;
        pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(jobSignalAfterEndChild(c.ignoresHangUp) & 0xFF);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(terminal);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.signal) << "job ignores the hang-up: " << c.ignoresHangUp;
    }
}

}  // namespace
}  // namespace tui
