/*
 * Starts real child programs and checks how their ending is reported, how the terminal is handed
 * over around them, and which shell is chosen. runSuspended() goes through the demo program, while
 * runChild() and shellProgram() are called directly.
 */
#include "tui/app/child_process.h"

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir_test.h"
#include "tests/tui/fixture.h"

namespace tui {
namespace {

// Any program runs children: the demo on the in-memory terminal.
class ChildProcess : public TempDirTest {
protected:
    // Must stay first: members are initialised in declaration order, and the two pointers below
    // are taken from it.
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
    // $$ is the shell's own process id, so the third child dies by a signal, and code then holds
    // the signal number instead of an exit status.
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
    // Written without execute permission, so the file exists but cannot be started.
    writeFile(path("not-executable"), "#!/bin/sh\n");
    EXPECT_EQ(runChild(path("not-executable"), {}).kind, ChildResult::Kind::cannotStart);
    // a program without a slash is looked up in PATH
    EXPECT_TRUE(runChild("true", {}).succeeded());
}

TEST_F(ChildProcess, ShellFromComspecThenShellThenBinSh) {
    // Both variables are set at first; removing them one by one uncovers the next choice.
    ScopedEnv comspec("COMSPEC", "/bin/comspec");
    ScopedEnv shell("SHELL", "/bin/shell");
    EXPECT_EQ(shellProgram(), "/bin/comspec");
    comspec.set(nullptr);
    EXPECT_EQ(shellProgram(), "/bin/shell");
    shell.set(nullptr);
    EXPECT_EQ(shellProgram(), "/bin/sh");
}

}  // namespace
}  // namespace tui
