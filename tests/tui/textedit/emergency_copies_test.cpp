#include "tui/textedit/emergency_copies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/tui/textedit/editor_fixture.h"

namespace tui {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;
void catchSignal(int sig) { caughtSignal = sig; }

// The in-memory terminal with the real terminal's way of reporting a hang-up:
// its handler sets a flag that the event loop takes.
class HangUpTerminal : public MemoryTerminal {
public:
    int takeTerminationSignal() override {
        int sig = caughtSignal;
        caughtSignal = 0;
        return sig;
    }
};

// Any application: the framework itself keeps the edits.
class PlainApp : public Program {
public:
    explicit PlainApp(MemoryTerminal* t) : Program(std::unique_ptr<Terminal>(t)) { init(); }
};

using EmergencySave = TempDirTest;

// The child: four modified editors in an application waiting for input; the
// last one's directory goes before the hang-up, and there is no home to fall back on.
[[noreturn]] void runEditorsUntilHangUp(const std::string& dir, int readyFd) {
    ::chdir(dir.c_str());
    ::unsetenv("HOME");
    int err = ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(93);
    struct sigaction action {};
    action.sa_handler = catchSignal;
    sigaction(SIGHUP, &action, nullptr);
    sigset_t hangUp, old;
    sigemptyset(&hangUp);
    sigaddset(&hangUp, SIGHUP);
    sigprocmask(SIG_BLOCK, &hangUp, &old);

    auto* term = new HangUpTerminal;
    PlainApp app(term);
    for (const char* name : {"a.kci", "b.kci", "", "gone/c.kci"}) {
        auto* w = static_cast<EditorWindow*>(app.insertWindow(new EditorWindow(app.desktop()->extent(), name)));
        if (!w) ::_exit(90);
        w->editor()->model().insertText(std::string("edited ") + name);
    }
    term->pushAction([&] {
        if (::unlink("gone/c.kci") != 0 || ::rmdir("gone") != 0) ::_exit(94);
        if (::write(readyFd, "r", 1) != 1) ::_exit(91);
        while (!caughtSignal) sigsuspend(&old);  // waiting for input when the terminal goes
    });
    term->pushKey(kbEnd);
    app.run();
    ::_exit(92);  // the hang-up should have ended the program
}

TEST_F(EmergencySave, HangUpWritesEveryModifiedEditorBesideItsFile) {
    writeFile(path("a.kci"), "original a");
    writeFile(path("b.kci"), "original b");
    ASSERT_EQ(::mkdir(path("gone").c_str(), 0755), 0);
    writeFile(path("gone/c.kci"), "original c");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        runEditorsUntilHangUp(dir, ready[1]);
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGHUP);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
    EXPECT_EQ(readFile(path("a.kci.save")), "edited a.kcioriginal a");
    EXPECT_EQ(readFile(path("b.kci.save")), "edited b.kcioriginal b");
    EXPECT_EQ(readFile(path("kcedit.save")), "edited ");
    EXPECT_EQ(readFile(path("a.kci")), "original a");
    EXPECT_EQ(readFile(path("b.kci")), "original b");
    // where each copy went, once the terminal is back
    EXPECT_EQ(readFile(path("err")), "kcedit: kopia zapisana w " + path("a.kci.save") + "\n" +
                                         "kcedit: kopia zapisana w " + path("b.kci.save") + "\n" +
                                         "kcedit: kopia zapisana w kcedit.save\n" + "kcedit: nie moge zapisac kopii " +
                                         path("gone/c.kci.save") + "\n");
}

}  // namespace
}  // namespace tui
