// The program on the in-memory terminal: look, menus, status line, command
// enabling, resizing.
#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"
#include "tests/tui/fixture.h"

using namespace tui;

TEST(App, StartsWithMenuBarDesktopAndStatusLineInClassicColours) {
    DemoRun r;
    r.run();
    EXPECT_EQ(r.row(0).substr(0, 21), "  File  Window  Tools");
    EXPECT_EQ(r.term->attrAt(0, 0), 0x70);  // grey bar
    EXPECT_EQ(r.term->attrAt(2, 0), 0x74);  // red hot letter
    EXPECT_EQ(r.term->attrAt(3, 0), 0x70);
    EXPECT_EQ(r.term->cellAt(10, 5).ch, 0xB1);  // the shaded desktop
    EXPECT_EQ(r.term->attrAt(10, 5), 0x71);
    EXPECT_EQ(r.row(24).substr(0, 22), " Alt-X Exit  F2 Dialog");
    EXPECT_EQ(r.term->attrAt(1, 24), 0x74);
    EXPECT_EQ(r.term->cursorShape(), CursorShape::hidden);
}

TEST(App, EscOpensTheMenuBarAndArrowsAndEnterChoose) {
    DemoRun r;
    bool barLit = false, boxShown = false;
    r.term->pushKey(kbEsc);
    r.term->pushAction([&] { barLit = r.term->attrAt(2, 0) == 0x24 && !r.shows("New window"); });
    r.term->pushKey(kbDown);
    r.term->pushAction([&] { boxShown = r.shows("New window") && r.shows("Alt+X"); });
    r.term->pushKeys({kbEnter});
    r.run();
    EXPECT_TRUE(barLit);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(r.app->windowsMade, 1);
    EXPECT_FALSE(r.shows("New window"));  // the box is gone
}

TEST(App, AnItemsKeyChoosesItWhileTheMenuBarIsOpen) {
    DemoRun r;
    r.term->pushKeys({kbEsc, kbF4});
    r.run();
    EXPECT_EQ(r.app->windowsMade, 1);
    EXPECT_FALSE(r.app->menuBar()->isOpen());
}

// On a short screen a drop-down stays under the bar and scrolls to its
// selection; ▲ and ▼ beside its corners tell that items are hidden above or below.
TEST(App, ATallMenuOnAShortScreenScrollsUnderTheBar) {
    DemoRun r(40, 8);
    bool barKept = false, lastShown = false, firstHidden = false;
    std::string marksAtFirst, marksAtLast;
    // The cells one column left of the box's top and bottom right corners.
    auto marks = [&] {
        size_t corner = r.term->rowText(1).find('\xBF');
        for (int y = 2; y < 8 && corner != std::string::npos; ++y)
            if (std::string row = r.term->rowText(y); row[corner] == '\xD9')
                return std::string{r.term->rowText(1)[corner - 1], row[corner - 1]};
        return std::string("no box");
    };
    r.term->pushKey(kbAltW);
    r.term->pushAction([&] { marksAtFirst = marks(); });
    r.term->pushKey(kbUp);
    r.term->pushAction([&] {
        barKept = r.row(0).find("Window") != std::string::npos;
        lastShown = r.shows("Close");
        firstHidden = !r.shows("Tile");
        marksAtLast = marks();
    });
    r.run();
    EXPECT_TRUE(barKept);
    EXPECT_TRUE(lastShown);
    EXPECT_TRUE(firstHidden);
    EXPECT_EQ(marksAtFirst, std::string("\xC4\x1F"));  // ─ above, ▼ below
    EXPECT_EQ(marksAtLast, std::string("\x1E\xC4"));   // ▲ above, ─ below
}

// An open drop-down is laid out again for a resized screen: it scrolls on
// a shorter one, and shows all its items again once there is room.
TEST(App, AnOpenMenuFollowsAResize) {
    DemoRun r;
    bool wholeAgain = false;
    int lastRow = -1;  // of the box's bottom right corner
    r.term->pushKey(kbAltW);
    r.term->pushKey(kbDown);
    r.term->pushResize(40, 8);
    r.term->pushAction([&] {
        for (int y = 1; y < 8; ++y)
            if (r.row(y).find('\xD9') != std::string::npos) lastRow = y;
    });
    r.term->pushResize(80, 25);
    r.term->pushAction([&] { wholeAgain = r.shows("Tile") && r.shows("Close"); });
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(lastRow, 6);  // above the status line
    EXPECT_TRUE(wholeAgain);
}

TEST(App, AltLetterOpensItsMenuAndLettersPickItems) {
    DemoRun r;
    bool windowMenu = false;
    r.term->pushKey(kbAltW);
    r.term->pushAction([&] { windowMenu = r.shows("Cascade") && r.shows("Shift+F6"); });
    r.term->pushKey(kbLeft);                                     // on to File
    r.term->pushKey(charKeyCode('n'));                           // its "New window"
    r.term->pushKeys({kbAltF, kbRight, kbRight, kbEsc, kbEsc});  // wander and leave
    r.run();
    EXPECT_TRUE(windowMenu);
    EXPECT_EQ(r.app->windowsMade, 1);
    EXPECT_FALSE(r.shows("Cascade"));
}

TEST(App, MenusOpenAndChooseByMouse) {
    DemoRun r;
    bool open = false, dialogShown = false;
    r.term->pushClick({2, 0});
    r.term->pushAction([&] { open = r.shows("Dialog..."); });
    r.term->pushAction([&] { r.term->pushClick(r.at("Dialog...")); });
    r.term->pushAction([&] { dialogShown = r.shows(" Sample "); });
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_TRUE(open);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(r.app->dialogResult, cmCancel);
}

TEST(App, DisabledCommandsAreDimmedAndNeverSent) {
    DemoRun r;
    uint8_t itemAttr = 0, statusAttr = 0;
    r.term->pushKey(kbF8);
    r.term->pushAction([&] { statusAttr = r.term->attrAt(r.at("F8 Disabled").x + 3, 24); });
    r.term->pushKey(kbAltT);
    r.term->pushAction([&] { itemAttr = r.term->attrAt(r.at("Disabled thing").x + 2, r.at("Disabled thing").y); });
    r.term->pushKeys({kbDown, kbEnter, kbEsc});  // Enter on the dimmed item does nothing
    r.term->pushAction([&] { View::enableCommand(demo::cmDisabledThing); });
    r.term->pushKey(kbF8);
    r.run();
    EXPECT_EQ(statusAttr, 0x78);
    EXPECT_EQ(itemAttr, 0x78);
    EXPECT_EQ(r.app->disabledThingRuns, 1);  // only after enabling
}

TEST(App, StatusLineTurnsKeysAndClicksIntoCommands) {
    DemoRun r;
    r.term->pushKey(kbF4);
    r.term->pushAction([&] { r.term->pushClick(r.at("F4 New")); });
    r.term->pushKey(kbCtrlF5);  // a hidden item: size/move mode...
    r.term->pushKeys({kbRight, kbEnter});
    r.term->pushKey(kbAltX);
    r.term->pushKey(kbF4);  // never reached: the program has ended
    r.run();
    EXPECT_EQ(r.app->windowsMade, 2);
    ASSERT_NE(r.app->desktop()->activeWindow(), nullptr);
    EXPECT_EQ(r.app->desktop()->activeWindow()->origin().x, 2 + 1);
}

TEST(App, ResizeRelayoutsDesktopBarsAndFullWindows) {
    DemoRun r;
    r.term->pushKey(kbF4);
    r.term->pushKey(kbF5);  // zoomed: fills the desktop
    r.term->pushResize(100, 30);
    r.run();
    EXPECT_EQ(r.app->desktop()->size(), (Point{100, 28}));
    EXPECT_EQ(r.app->desktop()->activeWindow()->size(), (Point{100, 28}));
    EXPECT_EQ(r.row(29).substr(0, 11), " Alt-X Exit");
    EXPECT_EQ(r.term->attrAt(99, 0), 0x70);
    EXPECT_EQ(r.term->cellAt(0, 1).ch, 0xC9);    // ╔ of the active window
    EXPECT_EQ(r.term->cellAt(99, 28).ch, 0xD9);  // its resize corner
}

TEST(App, SmallTerminalStillWorks) {
    DemoRun r(30, 8);
    r.term->pushKey(kbF4);
    r.term->pushAction([&] { r.app->putEvent(Event::command(demo::cmShowMessage)); });
    r.term->pushKey(kbNoKey);  // the command is taken before the next key
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(r.app->messageResult, cmCancel);
    EXPECT_LE(r.app->desktop()->activeWindow()->size().x, 30);
}

TEST(App, SuspendAndResumeHandTheTerminalOverAndRedrawAll) {
    DemoRun r;
    long before = 0;
    r.term->pushAction([&] {
        before = r.term->cellsWritten();
        r.app->suspend();
        r.app->resume();
    });
    r.term->pushKey(kbF4);
    r.run();
    EXPECT_EQ(r.term->suspendCount(), 1);
    EXPECT_EQ(r.term->resumeCount(), 1);
    EXPECT_GE(r.term->cellsWritten() - before, 80 * 25);  // the whole screen again
}

TEST(App, OnlyChangedCellsReachTheTerminal) {
    DemoRun r;
    long afterStart = 0, afterNothing = 0, afterOpen = 0, afterKey = 0;
    r.term->pushAction([&] { afterStart = r.term->cellsWritten(); });
    r.term->pushKey(kbNoKey);
    r.term->pushAction([&] { afterNothing = r.term->cellsWritten(); });
    r.term->pushKey(kbF2);
    r.term->pushAction([&] { afterOpen = r.term->cellsWritten(); });
    r.term->pushKey(kbEnd);  // the selection of the name goes away
    r.term->pushAction([&] { afterKey = r.term->cellsWritten(); });
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(afterStart, 80 * 25);
    EXPECT_EQ(afterNothing, afterStart);
    // The dialog, its shadow and the status line (its close item comes alive) at most.
    EXPECT_LT(afterOpen - afterNothing, 52 * 16 + 2 * 16 + 52 + 80);
    EXPECT_LE(afterKey - afterOpen, 5);  // "World" redrawn, nothing else
}

TEST(App, DosShellCommandRunsTheShellBetweenSuspendAndResume) {
    ScopedEnv shell("COMSPEC", "/bin/true");
    DemoRun r;
    r.term->pushAction([&] { r.app->putEvent(Event::command(cmDosShell)); });
    r.term->pushKey(kbNoKey);
    r.term->pushKey(kbNoKey);
    r.run();
    EXPECT_EQ(r.term->suspendCount(), 1);
    EXPECT_EQ(r.term->resumeCount(), 1);
}

TEST(App, TinyTerminalsNeverBreakIt) {
    for (Point size : {Point{1, 1}, Point{5, 2}, Point{12, 4}, Point{20, 3}}) {
        DemoRun r;
        r.term->pushKeys({kbF4, kbF4});
        r.term->pushResize(size.x, size.y);
        r.term->pushKeys({kbF2, kbTab, kbEsc, kbF5, kbCtrlF5, kbRight, kbEnter, kbAltW, kbEsc});
        r.term->pushAction([&] {
            r.app->putEvent(Event::command(cmTile));
            r.app->putEvent(Event::command(demo::cmShowMessage));
        });
        r.term->pushKey(kbNoKey);
        r.term->pushKey(kbEnter);
        r.term->pushClick({0, 0});
        r.term->pushResize(80, 25);
        r.run();
        EXPECT_EQ(r.row(24).substr(0, 11), " Alt-X Exit") << size.x << "x" << size.y;
    }
}

TEST(App, StatusLineFollowsTheHelpContextOfTheHighlightedMenuItem) {
    DemoRun r;
    std::string onPicker, onDisabled;
    r.term->pushKey(kbAltT);
    r.term->pushAction([&] { onPicker = r.row(24); });
    r.term->pushKey(kbDown);
    r.term->pushAction([&] { onDisabled = r.row(24); });
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(onPicker.substr(0, 23), " Enter Opens a picker  ");
    EXPECT_EQ(onDisabled.substr(0, 11), " Alt-X Exit");
    EXPECT_EQ(r.row(24).substr(0, 11), " Alt-X Exit");
}
