/*
 * Presses F9 in the whole editor and checks which kc is run, what it is given and what the user is
 * told about its end. A shell script stands in for the compiler and leaves its arguments in the
 * current directory, where later steps of the script read them. The source to compile comes from
 * the global compileTarget, not from the active window. Lookup and message choice are also tested
 * by direct calls, and the last test runs the real compiler when it has been built.
 */
#include <filesystem>
#include <optional>

#include "ide_fixture.h"
#include "kcedit/commands.h"
#include "kcedit/compiler_run.h"
#include "tests/support/scoped_env.h"
#include "tui/terminal/keys.h"
#include "tui/textedit/editor_window.h"

namespace {

using namespace tui;
using kcedit::compileTarget;

// The stub compiler stands in bin/, which the editor takes for its own
// directory; PATH leads nowhere, so only a kc put there or in bin/ runs.
class CompileTest : public IdeTest {
protected:
    void SetUp() override {
        // Has to come first: it sets up the fresh current directory, in which bin and path are
        // made below, and dir, from which PATH is put together.
        IdeTest::SetUp();
        std::filesystem::create_directory("bin");
        std::filesystem::create_directory("path");
        compilerDirectory = path("bin");
        // /bin stays in PATH for the commands a stub's body calls, such as cat.
        searchPath.emplace("PATH", (dir + "/path:/bin").c_str());
    }
    // Hides the fixture's start() so that each test here gets the directory set in SetUp. It can
    // be handed over only after the base call, which creates app.
    void start(int width = 80, int height = 25) {
        IdeTest::start(width, height);
        app->compilerDirectory = compilerDirectory;
    }
    std::string compilerDirectory;
    // bin/kc as a shell script: records its arguments (one a line) in kc.args.
    static void writeStubCompiler(const std::string& body, const std::string& where = "bin/kc") {
        // printf repeats its format for each argument, so the count and the arguments get a line
        // each: no argument gives "0\n", one gives "1\nb.kci\n". The body comes last and decides
        // the exit status.
        writeFile(where, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > kc.args\n" + body + "\n");
        ::chmod(where.c_str(), 0755);
    }

    // Optional because its value needs dir, which is not known before SetUp.
    std::optional<ScopedEnv> searchPath;
    // What the stub compiler was given: the argument count, then each argument.
    std::string stubArguments() const { return readFile("kc.args"); }
    // Queues F9 and a check of the error box; an empty message means that no box may appear.
    void expectBoxAfterF9(const std::string& message) {
        term->pushKey(kbF9);
        // The message is copied, as the check runs later in run(), when a temporary argument would
        // be gone.
        then([&, message] {
            if (message.empty()) {
                EXPECT_FALSE(shows("Blad")) << messageBoxText();
            } else {
                EXPECT_EQ(messageBoxText(), message + " OK");
                EXPECT_TRUE(shows(" Blad "));
            }
        });
        // Closes the box. Without one, Enter would go to whatever has the focus.
        if (!message.empty()) term->pushKey(kbEnter);
    }
};

TEST_F(CompileTest, ExitStatusAndStartFailuresGiveTheirMessages) {
    struct Case {
        std::string stubBody;  // empty: bin/kc is not executable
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
            writeFile("bin/kc", "not a program");
            ::chmod("bin/kc", 0644);
        } else {
            writeStubCompiler(c.stubBody);
        }
        start();
        expectBoxAfterF9(c.message);
        run();
        // The terminal is given up and taken back once however the run ends, even when kc cannot
        // be started.
        EXPECT_EQ(term->suspendCount(), 1) << c.stubBody;
        EXPECT_EQ(term->resumeCount(), 1);
        app.reset();
    }
}

TEST_F(CompileTest, StartUpAndNewFileCompileWithoutArgument) {
    writeStubCompiler("exit 0");
    start();
    term->pushKey(kbF9);
    then([&] { EXPECT_EQ(stubArguments(), "0\n"); });
    term->pushEvent(Event::command(cmNew));
    // Typing into a new window leaves the target empty, so the second compile has no argument
    // either.
    term->pushText("PISZL x");
    term->pushEvent(Event::command(kcedit::cmCompile));
    then([&] { EXPECT_EQ(stubArguments(), "0\n"); });
    run();
}

TEST_F(CompileTest, TargetIsTheWindowOpenedLastNotTheActiveOne) {
    // This stub also copies the source it was given, which shows what was on disk at that moment.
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
        // The name is passed on as it was given at opening, "b.kci", while the editor itself
        // reports the full path of its file.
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

// A project directory may ship its own kc: F9 never runs it.
TEST_F(CompileTest, AKcInTheCurrentDirectoryIsNotRun) {
    // Three copies of kc write different words to the file ran, so its content tells which one was
    // run: cwd, beside or path.
    writeStubCompiler("echo cwd > ran", "kc");
    writeStubCompiler("echo beside > ran");
    start();
    term->pushKey(kbF9);
    then([&] { EXPECT_EQ(readFile("ran"), "beside\n"); });
    // The swap is a step of the script, so that it happens after the first F9 and before the
    // second.
    then([&] {  // without bin/kc: PATH's
        std::filesystem::remove("bin/kc");
        writeStubCompiler("echo path > ran", "path/kc");
    });
    term->pushKey(kbF9);
    then([&] { EXPECT_EQ(readFile("ran"), "path\n"); });
    run();
}

TEST_F(CompileTest, LookupTakesTheEditorsDirectoryThenAbsolutePathEntries) {
    // With a kc in path/ and one in the current directory, following a relative or empty entry
    // would return a wrong path instead of going on to the absolute one.
    writeStubCompiler("exit 0", "path/kc");
    writeStubCompiler("exit 0", "kc");
    const std::string bin = path("bin"), onPath = path("path");
    struct Case {
        std::string editorDirectory;
        std::string searchPath;
        std::string found;
    };
    const Case cases[] = {
        {bin, "", ""},  // bin/ holds none yet
        {bin, onPath, onPath + "/kc"},
        {"", ".:" + onPath, onPath + "/kc"},           // "." is the current directory
        {"", "::bin:path:" + onPath, onPath + "/kc"},  // so are empty and relative entries
        {"", ".::bin:path", ""},
        {dir, onPath, dir + "/kc"},  // the editor's own directory may hold one
        {"", "/no/such:" + dir + "/bin:" + onPath, onPath + "/kc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kcedit::compilerPath(c.editorDirectory, c.searchPath.c_str()), c.found)
            << c.editorDirectory << " " << c.searchPath;
    EXPECT_EQ(kcedit::compilerPath("", nullptr), "");
    // Made only after the table, whose first rows need bin/ to be without a kc. Now the editor's
    // directory wins over PATH.
    writeStubCompiler("exit 0");
    EXPECT_EQ(kcedit::compilerPath(bin, onPath.c_str()), bin + "/kc");
}

TEST_F(CompileTest, ChildEndsAreReportedAsTheUserSeesThem) {
    using Kind = ChildResult::Kind;
    struct Case {
        ChildResult result;
        const char* message;
    };
    // The kind chooses the message, not the number alone: 2 is a compile error for a child that
    // ended and a plain "Blad!" for one that could not start. Only an exit with 0 gives no report.
    const Case cases[] = {
        {{Kind::exited, 0}, nullptr},
        {{Kind::exited, 2}, "Blad kompilacji!"},
        {{Kind::killed, 9}, "Blad kompilacji!"},
        {{Kind::noMemory, 12}, "Brak pamieci!"},
        {{Kind::cannotStart, 2}, "Blad!"},
    };
    for (const Case& c : cases) {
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
        // Replaces the stub directory set by the base SetUp; start() hands it to the editor later.
        compilerDirectory = kcedit::editorDirectory();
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
        // The whole file is compared, so one byte more or less fails. The literal is broken before
        // "Czesc" because its C is a hex digit and would be read as part of the \x21 escape.
        EXPECT_EQ(readFile("PROG.COM"), std::string("\x8C\xC8\x8E\xD8\xBA\x0F\x01\xB4\x09\xCD\x21"
                                                    "\xB4\x4C\xCD\x21"
                                                    "Czesc\r\n$"));
        // Opened within the script, after the first compile has been checked; opened before run(),
        // it would be the target of the first F9.
        app->openEditorWindow(path("zly.kci"), true);
    });
    expectBoxAfterF9("Blad kompilacji!");
    run();
}

}  // namespace
