// Two programs in one process, one after another and both alive at once:
// each has its own history lists, clipboard, command set, search mode and
// emergency-copy hook; views used without a program keep theirs apart.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir_test.h"
#include "tui/app/program.h"
#include "tui/controls/history.h"
#include "tui/terminal/memory_terminal.h"
#include "tui/textedit/editor.h"
#include "tui/textedit/emergency_copies.h"
#include "tui/textedit/search.h"

namespace tui {
namespace {

class PlainProgram : public Program {
public:
    PlainProgram() : Program(std::make_unique<MemoryTerminal>()) { init(); }
};

// One kind of per-program state: `mark` leaves a tag in the running
// program's state, `read` gives back the tag it holds ("" when fresh).
struct StateProbe {
    const char* name;
    std::function<void(const std::string& tag)> mark;
    std::function<std::string()> read;
};

constexpr uint8_t probeHistory = 7;
constexpr uint16_t probeCommands[] = {201, 202};  // tagged "a", "b"

// The clipboard probe's editors, each holding its tag as its text.
std::vector<std::unique_ptr<Editor>>& boards() {
    static std::vector<std::unique_ptr<Editor>> editors;
    return editors;
}

std::string joined(const std::vector<std::string>& entries) {
    std::string all;
    for (const std::string& e : entries) all += e;
    return all;
}

const std::vector<StateProbe>& probes() {
    static const std::vector<StateProbe> all = {
        {"history", [](const std::string& tag) { historyAdd(probeHistory, tag); },
         [] { return joined(historyEntries(probeHistory)); }},
        {"clipboard",
         [](const std::string& tag) {
             auto& board =
                 boards().emplace_back(std::make_unique<Editor>(Rect(0, 0, 10, 2), nullptr, nullptr, nullptr));
             board->setText(tag);
             setClipboard(board.get());
         },
         [] { return clipboard() ? clipboard()->text() : std::string(); }},
        {"command set", [](const std::string& tag) { View::disableCommand(probeCommands[tag[0] - 'a']); },
         [] {
             std::string off;
             for (char tag : {'a', 'b'})
                 if (!View::commandEnabled(probeCommands[tag - 'a'])) off += tag;
             return off;
         }},
        {"search mode",
         [](const std::string& tag) {
             lastSearch().find = tag;
             lastSearchWasReplace() = true;
         },
         [] {
             const std::string& find = lastSearch().find;
             return lastSearchWasReplace() == !find.empty() ? find : "a replace mode without its search";
         }},
    };
    return all;
}

class AppState : public ::testing::Test {
protected:
    void TearDown() override {
        historyClear();
        setClipboard(nullptr);
        for (uint16_t c : probeCommands) View::enableCommand(c);
        lastSearch() = SearchData{"", "", searchPromptOnReplace};
        lastSearchWasReplace() = false;
        boards().clear();
    }
};

TEST_F(AppState, ALaterProgramStartsFresh) {
    for (const StateProbe& probe : probes()) {
        SCOPED_TRACE(probe.name);
        {
            PlainProgram first;
            probe.mark("a");
            EXPECT_EQ(probe.read(), "a");
        }
        PlainProgram second;
        EXPECT_EQ(probe.read(), "");
    }
}

TEST_F(AppState, TwoProgramsAliveAtOnceKeepTheirOwn) {
    for (const StateProbe& probe : probes()) {
        SCOPED_TRACE(probe.name);
        PlainProgram first;
        probe.mark("a");
        {
            PlainProgram second;
            EXPECT_EQ(probe.read(), "");
            probe.mark("b");
            EXPECT_EQ(probe.read(), "b");
        }
        // the earlier program is the host again, its state as it left it
        EXPECT_EQ(Host::current(), &first);
        EXPECT_EQ(probe.read(), "a");
    }
}

TEST_F(AppState, ViewsWithoutAProgramKeepOneStateOfTheirOwn) {
    for (const StateProbe& probe : probes()) {
        SCOPED_TRACE(probe.name);
        probe.mark("a");
        EXPECT_EQ(probe.read(), "a");
        {
            PlainProgram program;
            EXPECT_EQ(probe.read(), "");
            probe.mark("b");
        }
        EXPECT_EQ(Host::current(), nullptr);
        EXPECT_EQ(probe.read(), "a");
    }
}

// Unsaved text that asks for a copy beside `name`.
class UnsavedText : public EmergencySaveSource {
public:
    explicit UnsavedText(std::string name) : name_(std::move(name)) {}
    bool needsEmergencySave() const override { return true; }
    std::string emergencyFileName() const override { return name_; }
    std::string emergencyText() const override { return "unsaved"; }

private:
    std::string name_;
};

using AppStateDeathTest = TempDirTest;

// A program whose editors were made after another's still copies them when
// told to end: the hook went into its own termination hooks.
TEST_F(AppStateDeathTest, EachProgramGetsItsOwnHook) {
    auto oneAfterAnother = [this] {
        {
            PlainProgram first;
            UnsavedText early(path("early"));
        }
        PlainProgram second;
        UnsavedText late(path("late"));
        second.terminationRequested(SIGTERM);
    };
    EXPECT_EXIT(oneAfterAnother(), ::testing::ExitedWithCode(128 + SIGTERM), "kopia zapisana w .*/late.save");
    auto aliveAtOnce = [this] {
        PlainProgram first;
        UnsavedText early(path("early"));
        PlainProgram second;
        UnsavedText late(path("late"));
        second.terminationRequested(SIGTERM);
    };
    EXPECT_EXIT(aliveAtOnce(), ::testing::ExitedWithCode(128 + SIGTERM), "kopia zapisana w .*/late.save");
}

}  // namespace
}  // namespace tui
