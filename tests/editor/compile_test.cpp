/*
 * Runs the editor's compile command against a stub ./kc script, and against the real compiler
 * where that is built, and checks the arguments, the message box and the chosen target. A scripted
 * test writes its files, calls start(), queues keys and checks in the order they are to happen,
 * then calls run() to play them. The stub leaves its arguments in kc.args, which a later check
 * reads back. compileTarget is a global that opening a window or a new file changes. The path and
 * report tests call their functions directly, with no screen.
 */
#include <filesystem>

#include "editor/commands.h"
#include "editor/compiler_run.h"
#include "ide_fixture.h"
#include "tui/editor/editor_window.h"
#include "tui/terminal/keys.h"

namespace {

using namespace tui;
using kcedit::compileTarget;

class CompileTest : public IdeTest {
protected:
    // What the stub compiler was given: the argument count, then each argument.
    std::string stubArguments() const { return readFile("kc.args"); }
    // Queues its steps, so it must be called before run(). The message is captured by copy because
    // the caller's string may be a temporary that is gone when the check runs. An empty message
    // means that no box may appear.
    void expectBoxAfterF9(const std::string& message) {
        term->pushKey(kbF9);
        then([&, message] {
            if (message.empty()) {
                EXPECT_FALSE(shows("Blad")) << messageBoxText();
            } else {
                EXPECT_EQ(messageBoxText(), message + " OK");
                EXPECT_TRUE(shows(" Blad "));
            }
        });
        // Closes the box so that later keys reach the editor. Without a box the Enter would go to
        // whatever has the focus.
        if (!message.empty()) term->pushKey(kbEnter);
    }
};

TEST_F(CompileTest, ExitStatusAndStartFailuresGiveTheirMessages) {
    struct Case {
        std::string stubBody;  // empty: ./kc is not executable
        std::string message;
    };
    const Case cases[] = {
        {"exit 0", ""},
        {"exit 1", "Blad kompilacji!"},
        {"exit 15", "Blad kompilacji!"},
        {"kill -TERM $$", "Blad kompilacji!"},  // an abnormal end
        {"", "Blad!"},                          // cannot be started
    };
    for (const Case& c : cases) {
        if (c.stubBody.empty()) {
            // Writing over the script of an earlier round can keep its execute bit, so the mode is
            // set again to make the start fail.
            writeFile("kc", "not a program");
            ::chmod("kc", 0644);
        } else {
            writeStubCompiler(c.stubBody);
        }
        start();
        expectBoxAfterF9(c.message);
        run();
        EXPECT_EQ(term->suspendCount(), 1) << c.stubBody;
        EXPECT_EQ(term->resumeCount(), 1);
        // start() builds the new application before its assignment frees the old one, so without
        // this two would be alive at once. It also frees the terminal that term points to.
        app.reset();
    }
}

TEST_F(CompileTest, StartUpAndNewFileCompileWithoutArgument) {
    writeStubCompiler("exit 0");
    start();
    term->pushKey(kbF9);
    // With no arguments the stub writes just the count. An empty argument would show as "1\n\n"
    // instead.
    then([&] { EXPECT_EQ(stubArguments(), "0\n"); });
    term->pushEvent(Event::command(cmNew));
    term->pushText("PISZL x");
    term->pushEvent(Event::command(kcedit::cmCompile));
    then([&] { EXPECT_EQ(stubArguments(), "0\n"); });
    run();
}

TEST_F(CompileTest, TargetIsTheWindowOpenedLastNotTheActiveOne) {
    writeStubCompiler("cat \"$1\" > kc.saw\nexit 0");
    writeFile("a.kci", "A\r\n");
    writeFile("b.kci", "B\r\n");
    start();
    app->openEditorWindow("a.kci", true);
    app->openEditorWindow("b.kci", true);
    term->pushKey(kbF6);       // a is active again
    term->pushText("zmiana");  // not saved: not compiled
    term->pushKey(kbF9);
    then([&] {
        EXPECT_EQ(stubArguments(), "1\nb.kci\n");
        EXPECT_EQ(readFile("kc.saw"), "B\r\n");
        EXPECT_EQ(app->desktop()->windows().size(), 2u);
        auto* active = dynamic_cast<EditorWindow*>(app->desktop()->activeWindow());
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->editor()->fileName(), path("a.kci"));
    });
    run();
}

TEST_F(CompileTest, SavingUnderANameDoesNotChangeTheTarget) {
    writeStubCompiler("exit 0");
    start();
    term->pushEvent(Event::command(cmNew));
    term->pushText("KONIEC");
    term->pushEvent(Event::command(cmSaveAs));
    term->pushText("nowy.kci");
    term->pushKey(kbEnter);
    then([&] {
        EXPECT_EQ(readFile("nowy.kci"), "KONIEC");
        EXPECT_EQ(compileTarget, "");
    });
    term->pushKey(kbF9);
    then([&] { EXPECT_EQ(stubArguments(), "0\n"); });
    run();
}

TEST_F(CompileTest, AfterChangingToADirectoryWithoutKcTheOneBesideTheEditorRuns) {
    // ./kc wins while the current directory has one
    writeStubCompiler("exit 0");
    EXPECT_EQ(kcedit::compilerPath(), "./kc");
    std::filesystem::create_directory("bez");
    std::filesystem::current_path("bez");
    std::string beside = std::filesystem::canonical("/proc/self/exe").parent_path() / "kc";
    EXPECT_EQ(kcedit::compilerPath(), beside);
}

TEST_F(CompileTest, ChildEndsAreReportedAsTheUserSeesThem) {
    using Kind = ChildResult::Kind;
    struct Case {
        ChildResult result;
        const char* message;
    };
    const Case cases[] = {
        {{Kind::exited, 0}, nullptr},
        {{Kind::exited, 2}, "Blad kompilacji!"},
        {{Kind::killed, 9}, "Blad kompilacji!"},
        {{Kind::noMemory, 12}, "Brak pamieci!"},
        {{Kind::cannotStart, 2}, "Blad!"},
    };
    for (const Case& c : cases) {
        // The kind decides before the number does: 2 from an exited child is a compile error, 2
        // from one that could not start is "Blad!".
        auto report = kcedit::compileReport(c.result);
        if (!c.message)
            EXPECT_FALSE(report.has_value());
        else
            EXPECT_EQ(report.value_or("none"), c.message);
    }
}

// The compiler this build made, found beside the test program as the editor finds it.
class RealCompilerTest : public CompileTest {
protected:
    void SetUp() override {
        CompileTest::SetUp();
        if (!std::filesystem::exists(std::filesystem::canonical("/proc/self/exe").parent_path() / "kc"))
            GTEST_SKIP() << "kc is not built";
    }
};

TEST_F(RealCompilerTest, CompilesTheOpenedSourceToItsExactBytes) {
    writeFile("prog.kci", "PISZL Czesc\r\nKONIEC\r\n");
    writeFile("zly.kci", "NIEMA\r\n");
    start();
    app->openEditorWindow(path("prog.kci"), true);
    expectBoxAfterF9("");
    then([&] {
        EXPECT_EQ(readFile("PROG.COM"), std::string("\x8C\xC8\x8E\xD8\xBA\x0F\x01\xB4\x09\xCD\x21"
                                                    "\xB4\x4C\xCD\x21"
                                                    "Czesc\r\n$"));
        // Opened from inside the script, after the first compile. Opened earlier, zly.kci would
        // already be the target of the first F9.
        app->openEditorWindow(path("zly.kci"), true);
    });
    expectBoxAfterF9("Blad kompilacji!");
    run();
}

}  // namespace
