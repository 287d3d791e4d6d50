// Windows on the desktop: selection, closing, zoom, size/move by keys and
// mouse, tile, cascade, numbers, broadcasts, hidden windows, validation.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tui/fixture.h"
#include "tui/controls/list_viewer.h"

using namespace tui;

namespace {

// Null when no window is selected, as when the single window on the desktop is hidden, so a caller
// that dereferences the result needs a visible window open first.
Window* active(const DemoRun& r) { return r.app->desktop()->activeWindow(); }
// Screen position of a window's top-left corner (the desktop starts on row 1).
Point screenCorner(const Window* w) { return w->origin() + Point{0, 1}; }

}  // namespace

// Keys and actions are queued first and play in order once run() starts, so expectations placed
// after it see the final state. Three F4s stack the windows front to back as 3, 2, 1, and F6 turns
// that into 1, 3, 2.
TEST(Windows, NewestIsActiveWithADoubleFrameAndF6ShiftF6Cycle) {
    DemoRun r;
    std::string firstTitle;
    r.term->pushKeys({kbF4, kbF4, kbF4});
    // The title has to be taken in the middle of the script, since F6 changes the active window
    // before run() returns.
    r.term->pushAction([&] { firstTitle = active(r)->title(); });
    r.term->pushKey(kbF6);  // the rearmost comes to the front
    r.run();
    EXPECT_EQ(firstTitle, "Window 3");
    EXPECT_EQ(active(r)->title(), "Window 1");
    Point c = screenCorner(active(r));
    EXPECT_EQ(r.term->cellAt(c.x, c.y).ch, 0xC9);
    EXPECT_EQ(r.term->attrAt(c.x, c.y), 0x1F);

    DemoRun back;
    // The stack 3, 2, 1 becomes 2, 1, 3. As windows() lists from front to back, its last element
    // is then Window 3.
    back.term->pushKeys({kbF4, kbF4, kbF4, kbShiftF6});  // the front one goes to the back
    back.run();
    EXPECT_EQ(active(back)->title(), "Window 2");
    EXPECT_EQ(back.app->desktop()->windows().back()->title(), "Window 3");
    // Screen row 14 is desktop row 13, so this is the last cell of a window whose bounds end at
    // (44, 14).
    EXPECT_EQ(back.term->cellAt(43, 14).ch, 0xD9);  // its visible corner: a single line, passive
}

TEST(Windows, CloseByKeyAndByIconAndCommandsFollowTheActiveWindow) {
    DemoRun r;
    bool closeEnabledWithWindow = false;
    r.term->pushKeys({kbF4, kbF4});
    // Read while two windows are open; by the end of the script both are closed and the command is
    // disabled again.
    r.term->pushAction([&] { closeEnabledWithWindow = View::commandEnabled(cmClose); });
    r.term->pushKey(kbAltF3);
    // The corner is looked up when the action plays, because the remaining window becomes active
    // after Alt+F3 has closed the front one. The icon's brackets stand in columns 2 and 4 of the
    // frame, so column 3 hits the square.
    r.term->pushAction([&] {
        Point c = screenCorner(active(r));
        r.term->pushClick({c.x + 3, c.y});  // [■]
    });
    r.term->pushKey(kbAltF3);  // nothing left: the key is not a command now
    r.run();
    EXPECT_TRUE(closeEnabledWithWindow);
    EXPECT_TRUE(r.app->desktop()->windows().empty());
    EXPECT_FALSE(View::commandEnabled(cmClose));
    EXPECT_FALSE(View::commandEnabled(cmNext));
}

TEST(Windows, ZoomByKeyAndByIconAndBack) {
    DemoRun r;
    Point zoomed;
    r.term->pushKey(kbF4);
    r.term->pushKey(kbF5);
    r.term->pushAction([&] { zoomed = active(r)->size(); });
    // The window is zoomed when this plays, so its width of 80 puts the click at column 76, on the
    // arrow between the brackets. A position worked out from the 40-column window would miss the
    // icon.
    r.term->pushAction([&] {
        Point c = screenCorner(active(r));
        r.term->pushClick({c.x + active(r)->size().x - 4, c.y});  // [↕]
    });
    r.run();
    // The desktop is the 80 by 25 screen less one row for the menu bar and one for the status
    // line.
    EXPECT_EQ(zoomed, (Point{80, 23}));
    EXPECT_EQ(active(r)->bounds(), Rect(0, 0, 40, 12));
}

TEST(Windows, KeyboardSizeMoveModeMovesResizesAndEscUndoes) {
    DemoRun r;
    Rect moved, undone;
    r.term->pushKey(kbF4);
    r.term->pushKey(kbCtrlF5);
    // From (0, 0, 40, 12) these steps give (2, 1, 42, 13). The two Shift steps then push out the
    // right and bottom edges alone, which gives (2, 1, 43, 14).
    r.term->pushKeys({kbRight, kbRight, kbDown});
    r.term->pushKey(kbRight, kbShift);
    r.term->pushKey(kbDown, kbShift);
    r.term->pushKey(kbEnter);
    r.term->pushAction([&] { moved = active(r)->bounds(); });
    r.term->pushKey(kbCtrlF5);
    // Esc drops both steps at once and goes back to the bounds held when the mode was entered,
    // whereas Enter above kept the changes.
    r.term->pushKeys({kbLeft, kbLeft, kbEsc});
    r.term->pushAction([&] { undone = active(r)->bounds(); });
    r.run();
    EXPECT_EQ(moved, Rect(2, 1, 43, 14));
    EXPECT_EQ(undone, moved);
}

TEST(Windows, MouseDragsTheTitleAndTheResizeCorner) {
    DemoRun r;
    Rect afterMove;
    r.term->pushKey(kbF4);
    r.term->pushDrag({10, 1}, {15, 4});  // title bar: moves by (5, 3)
    r.term->pushAction([&] { afterMove = active(r)->bounds(); });
    // The bounds are (5, 3, 45, 15) by now. Their end is exclusive, so the corner cell is (44, 14)
    // on the desktop and (44, 15) on the screen.
    r.term->pushDrag({44, 15}, {34, 17});  // the resize corner: 10 narrower, 2 taller
    r.run();
    EXPECT_EQ(afterMove, Rect(5, 3, 45, 15));
    EXPECT_EQ(active(r)->bounds(), Rect(5, 3, 35, 17));
}

TEST(Windows, MoveKeepsTheTitleBarOnTheDesktop) {
    DemoRun r;
    r.term->pushKey(kbF4);
    r.term->pushDrag({10, 1}, {10, 0});  // onto the menu bar: stops at the desktop's top
    r.run();
    // Following the mouse one row up would have put the origin at -1 and the title bar under the
    // menu bar.
    EXPECT_EQ(active(r)->origin().y, 0);
}

TEST(Windows, TileAndCascadeArrangeOnlyGrowableWindows) {
    DemoRun r;
    Rect fixedBefore, fixedAfter;
    std::vector<Rect> tiled;
    r.term->pushAction([&] {
        fixedBefore = r.app->newFixedWindow()->bounds();
        for (int i = 0; i < 4; ++i) r.app->newWindow();
    });
    r.term->pushKey(kbAltW);
    r.term->pushKey(charKeyCode('t'));
    r.term->pushAction([&] {
        // The windows are told apart by their flag, not by their place in the list. The tiled
        // bounds are copied now because the cascade below moves the same windows again.
        for (Window* w : r.app->desktop()->windows())
            if (w->flags & wfGrow)
                tiled.push_back(w->bounds());
            else
                fixedAfter = w->bounds();
    });
    r.term->pushKey(kbAltW);
    r.term->pushKey(charKeyCode('a'));
    r.run();
    EXPECT_EQ(fixedAfter, fixedBefore);
    ASSERT_EQ(tiled.size(), 4u);
    // Four windows on an 80 by 23 desktop make two columns of 40, and the odd row goes to the
    // lower pair: 11 rows above, 12 below. Which window gets which quarter is left open, hence the
    // search.
    std::vector<Rect> quadrants = {Rect(0, 0, 40, 11), Rect(0, 11, 40, 23), Rect(40, 0, 80, 11), Rect(40, 11, 80, 23)};
    for (const Rect& q : quadrants) EXPECT_NE(std::find(tiled.begin(), tiled.end(), q), tiled.end());
    std::vector<Window*> cascaded = r.app->desktop()->windows();  // front to back
    // Each cascaded window starts one cell further right and down than the one behind it, and they
    // share the bottom right corner. Front to back the four offsets are 3, 2, 1, 0; the fixed
    // window is skipped without using one up.
    int offset = 3;
    for (Window* w : cascaded) {
        if (!(w->flags & wfGrow)) continue;
        EXPECT_EQ(w->bounds(), Rect(offset, offset, 80, 23));
        --offset;
    }
}

TEST(Windows, FixedWindowNeitherZoomsNorGrowsButMoves) {
    DemoRun r;
    r.term->pushAction([&] { r.app->newFixedWindow(); });
    r.term->pushKey(kbF5);
    r.term->pushKey(kbCtrlF5);
    // This key is ignored and the next one moves by a single column, so (4, 2, 30, 9) becomes (5,
    // 2, 31, 9), still 26 wide. A resize would have put the right edge at 32.
    r.term->pushKey(kbRight, kbShift);
    r.term->pushKey(kbRight);
    r.term->pushKey(kbEnter);
    r.run();
    EXPECT_FALSE(View::commandEnabled(cmZoom));
    EXPECT_EQ(active(r)->bounds(), Rect(5, 2, 31, 9));
}

TEST(Windows, AltDigitSelectsANumberedWindowOnly) {
    DemoRun numbered;
    numbered.term->pushKeys({kbF4, kbF4, kbF4, kbAlt1});
    numbered.run();
    EXPECT_EQ(active(numbered)->title(), "Window 1");

    // With numbering off, Alt+1 finds no window to select and the newest stays in front, although
    // the titles still count up to 3.
    DemoRun plain(80, 25, false);
    plain.term->pushKeys({kbF4, kbF4, kbF4, kbAlt1});
    plain.run();
    EXPECT_EQ(active(plain)->title(), "Window 3");
}

TEST(Windows, ABroadcastReachesOnlyTheViewsOfItsWindow) {
    DemoRun r;
    demo::PickerWindow *first = nullptr, *second = nullptr;
    r.term->pushAction([&] {
        first = static_cast<demo::PickerWindow*>(r.app->insertWindow(new demo::PickerWindow({1, 1})));
        second = static_cast<demo::PickerWindow*>(r.app->insertWindow(new demo::PickerWindow({30, 5})));
    });
    r.term->pushKey(charKeyCode('5'));          // the front picker
    // Across, the sum is the window's left edge, an inset of 2 and the cell; down, it is the
    // window's top, the menu bar's row and an inset of 2. That gives (6, 4), where the drag below
    // starts too.
    r.term->pushClick({1 + 2 + 3, 1 + 1 + 2});  // cell 3 of the back one (it comes to the front)
    // The drag presses on the cell just clicked, so the pause keeps that press from counting as
    // the second half of a double click.
    r.term->pushWait(500);
    r.term->pushDrag({6, 4}, {8, 4});  // dragging across: 3, 4, 5
    r.run();
    EXPECT_EQ(second->shownValue(), 5);
    EXPECT_EQ(first->shownValue(), 5);
    EXPECT_EQ(active(r), first);
    EXPECT_TRUE(r.shows("Picked: 5"));
}

TEST(Windows, HiddenWindowIsNeverSelected) {
    DemoRun r;
    Window* hidden = nullptr;
    r.term->pushAction([&] {
        r.app->newWindow();
        hidden = new Window(Rect(0, 0, 30, 10), "Hidden");
        // Hidden before it is inserted, so it is not selected even for a moment. The window added
        // after it leaves it in the middle of the stack, where F6 and Shift+F6 have to step over
        // it.
        hidden->hide();
        r.app->insertWindow(hidden);
        r.app->newWindow();
    });
    r.term->pushKeys({kbF6, kbF6, kbF6, kbShiftF6});
    r.term->pushAction([&] { r.app->putEvent(Event::command(cmTile)); });
    r.term->pushKey(kbNoKey);
    r.run();
    EXPECT_NE(active(r), hidden);
    // Three windows were inserted; windows() leaves the hidden one out.
    EXPECT_EQ(r.app->desktop()->windows().size(), 2u);
    EXPECT_EQ(hidden->bounds(), Rect(0, 0, 30, 10));
    EXPECT_FALSE(r.shows("Hidden"));
}

namespace {

// Refuses cmValid, the command that insertion asks about, and agrees to every other command.
class NotValidWindow : public Window {
public:
    NotValidWindow() : Window(Rect(0, 0, 20, 8), "Broken") {}
    bool valid(uint16_t command) override { return command != cmValid; }
};

// Puts the memory state under the test's control and counts the reports instead of showing them,
// so no message box opens to wait for a key.
class LowMemoryApp : public demo::DemoApp {
public:
    using DemoApp::DemoApp;
    bool lowMemory() const override { return low; }
    void reportOutOfMemory() override { ++reports; }
    bool low = false;
    int reports = 0;
};

}  // namespace

// The two grounds for refusal differ: a window that fails its own validation goes without a
// report, while low memory is reported once for each attempt. A refused window comes back as null,
// and a refused dialog as cmCancel.
TEST(Windows, InsertionGoesThroughValidation) {
    auto t = std::make_unique<MemoryTerminal>();
    LowMemoryApp app(std::move(t));
    EXPECT_EQ(app.insertWindow(new NotValidWindow), nullptr);  // silently dropped
    EXPECT_EQ(app.reports, 0);
    app.low = true;
    EXPECT_EQ(app.newWindow(), nullptr);
    EXPECT_EQ(app.reports, 1);
    EXPECT_EQ(app.executeDialog(demo::makeSampleDialog()), cmCancel);
    EXPECT_EQ(app.reports, 2);
    EXPECT_TRUE(app.desktop()->windows().empty());
}

// The report's message box is itself a dialog: it must show, not be refused
// (and reported, and refused...) in turn.
TEST(Windows, TheLowMemoryReportShowsWhileMemoryStaysLow) {
    // Unlike LowMemoryApp, this keeps the inherited report, so the message box really opens.
    struct AlwaysLow : demo::DemoApp {
        using DemoApp::DemoApp;
        bool lowMemory() const override { return true; }
    };
    auto t = std::make_unique<MemoryTerminal>();
    // The app takes over the terminal on the next line, so a plain pointer is kept for scripting
    // it.
    MemoryTerminal* term = t.get();
    AlwaysLow app(std::move(t));
    bool shown = false;
    // Queued ahead of newWindow() because that call runs the message box itself and returns after
    // Enter has closed it.
    term->pushAction([&] { shown = term->contains("Not enough memory"); });
    term->pushKey(kbEnter);
    EXPECT_EQ(app.newWindow(), nullptr);
    EXPECT_TRUE(shown);
}

TEST(Windows, QuitAsksOnlyVisibleWindows) {
    struct Reluctant : Window {
        Reluctant(bool* asked) : Window(Rect(0, 0, 20, 6), "R"), asked_(asked) {}
        bool valid(uint16_t c) override {
            // Insertion calls valid() with cmValid as well, so without this condition both windows
            // would be marked as asked.
            if (c == cmQuit) *asked_ = true;
            return true;
        }
        bool* asked_;
    };
    DemoRun r;
    bool hiddenAsked = false, shownAsked = false;
    r.term->pushAction([&] {
        auto* h = new Reluctant(&hiddenAsked);
        h->hide();
        r.app->insertWindow(h);
        r.app->insertWindow(new Reluctant(&shownAsked));
    });
    r.term->pushKey(kbAltX);
    // The app is run directly for its result, which shows that Alt+X ended the loop.
    EXPECT_EQ(r.app->run(), cmQuit);
    EXPECT_TRUE(shownAsked);
    EXPECT_FALSE(hiddenAsked);
}

TEST(Windows, TitlesShowAsTheyStandAndLongOnesKeepTheirEnd) {
    DemoRun r;
    r.term->pushAction([&] {
        r.app->insertWindow(new Window(Rect(0, 0, 40, 8), "~Z~apisz jako"));
        // Too long for a frame 30 columns wide: the last 15 characters stay behind three dots, 18
        // columns together, so the file name can still be read.
        r.app->insertWindow(new Window(Rect(0, 10, 30, 18), "/a/very/long/directory/name/of/a/file.kci"));
    });
    r.term->pushKey(kbNoKey);
    r.run();
    EXPECT_TRUE(r.shows(" ~Z~apisz jako "));
    EXPECT_TRUE(r.shows("...e/of/a/file.kci"));
}

TEST(Windows, AShrinkingTerminalKeepsWindowsAndDialogsOnTheDesktop) {
    DemoRun r;
    Rect dialogAfter;
    r.term->pushAction([&] {
        Window* w = r.app->newWindow();
        w->moveTo(35, 10);  // reaches to column 75, row 22
    });
    r.term->pushKey(kbF2);
    r.term->pushResize(60, 20);
    r.term->pushAction([&] { dialogAfter = r.app->desktop()->current()->bounds(); });
    r.term->pushKey(kbEsc);
    r.run();
    // A 60 by 20 screen leaves a desktop of 60 by 18. The window at (35, 10, 75, 22) slides 15
    // left and 4 up and keeps its 40 by 12 cells; the dialog likewise keeps 52 by 16.
    EXPECT_EQ(dialogAfter, Rect(8, 2, 60, 18));
    EXPECT_EQ(active(r)->bounds(), Rect(20, 6, 60, 18));
}

TEST(Windows, ATerminalShrunkBelowADialogAndGrownBackLeavesItsSize) {
    DemoRun r;
    Rect dialog, zoomed;
    r.term->pushKey(kbF4);
    r.term->pushKey(kbF5);
    r.term->pushKey(kbF2);
    // Two small sizes in a row make sure that the second squeeze does not take the already cut
    // size for the dialog's own.
    r.term->pushResize(20, 8);
    r.term->pushResize(30, 10);
    r.term->pushResize(100, 30);
    r.term->pushAction([&] {
        dialog = r.app->desktop()->current()->bounds();
        // The dialog is in the list too, in front at index 0, so the zoomed window behind it is at
        // index 1.
        zoomed = r.app->desktop()->windows()[1]->bounds();
    });
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(dialog.size(), (Point{52, 16}));  // not stretched over the desktop
    EXPECT_EQ(zoomed, Rect(0, 0, 100, 28));     // a zoomed window still fills it

    // Cut to 20 by 6 as it opens, the window takes that as its size, and growing the terminal
    // gives nothing back. The dialog above was cut after it had opened.
    DemoRun small(20, 8);  // a fixed-size window squeezed onto the desktop at its opening
    Rect squeezed;
    small.term->pushAction([&] { squeezed = small.app->newFixedWindow()->bounds(); });
    small.term->pushResize(80, 25);
    small.run();
    EXPECT_EQ(squeezed, Rect(0, 0, 20, 6));
    EXPECT_EQ(active(small)->bounds(), squeezed);
}

// A screen that shrinks under an open dialog cuts the dialog to it, so its
// frame stays in sight; the list's scroll bar stays beside its list; growing
// the screen again gives the dialog back its own size.
TEST(Windows, ADialogFollowsAShrinkingScreenAndTakesBackItsSize) {
    DemoRun r;
    Rect shrunk, grown, list, bar;
    r.term->pushKey(kbF2);
    r.term->pushResize(40, 12);
    r.term->pushAction([&] {
        auto* dialog = static_cast<Group*>(r.app->desktop()->current());
        shrunk = dialog->bounds();
        // This relies on the dialog holding a list box with its scroll bar directly after it in
        // the order of subviews.
        auto box = std::find_if(dialog->subviews().begin(), dialog->subviews().end(),
                                [](View* v) { return dynamic_cast<ListBox*>(v); });
        list = (*box)->bounds();
        bar = (*(box + 1))->bounds();
    });
    r.term->pushResize(80, 25);
    r.term->pushAction([&] { grown = r.app->desktop()->current()->bounds(); });
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(shrunk, Rect(0, 0, 40, 10));
    EXPECT_EQ(bar.a.x, list.b.x);
    EXPECT_EQ(grown.size(), (Point{52, 16}));
}

TEST(Windows, ViewsInsideASqueezedWindowNeverDrawOverItsFrame) {
    DemoRun r(20, 8);
    r.term->pushKey(kbF2);
    r.term->pushAction([&] {
        // A failed ASSERT leaves just this lambda, so the Esc queued below still plays and closes
        // the dialog.
        ASSERT_TRUE(r.shows("Sample"));
        // Bounds are relative to the desktop, so one row is added to get screen cells. The loops
        // leave out the corners, which are drawn with other characters.
        Rect d = r.app->desktop()->current()->bounds().moved(0, 1);
        for (int y = d.a.y + 1; y < d.b.y - 1; ++y) EXPECT_EQ(r.term->cellAt(d.b.x - 1, y).ch, 0xBA) << y;
        for (int x = d.a.x + 1; x < d.b.x - 1; ++x) EXPECT_EQ(r.term->cellAt(x, d.b.y - 1).ch, 0xCD) << x;
    });
    r.term->pushKey(kbEsc);
    r.run();
}

TEST(Windows, DoubleClickOnTheTitleZooms) {
    DemoRun r;
    r.term->pushKey(kbF4);
    // Column 20 lies on the title bar clear of the icons, which take columns 2 to 4 and 35 to 37
    // of this 40-column window.
    r.term->pushClick({20, 1});
    r.term->pushClick({20, 1});  // within the double-click time
    r.run();
    EXPECT_TRUE(active(r)->isZoomed());
}

TEST(Windows, HidingTheOnlyWindowLeavesNoFocusBehind) {
    DemoRun r;
    Window* w = nullptr;
    r.term->pushAction([&] {
        w = r.app->newWindow();
        w->hide();
    });
    r.term->pushKey(kbAltF3);
    r.run();
    EXPECT_EQ(r.app->desktop()->current(), nullptr);
    EXPECT_EQ(active(r), nullptr);
    EXPECT_FALSE(View::commandEnabled(cmClose));
    EXPECT_EQ(w->owner(), r.app->desktop());  // not closed: Alt+F3 did not reach it
}

TEST(Windows, FramedViewsDrawTheirLineOutsideButNeverOverTheWindowFrame) {
    DemoRun r;
    r.term->pushAction([&] {
        auto* w = new Window(Rect(0, 0, 20, 8), "Tool");
        // The line runs one cell outside the view: columns 0 and 19, rows 0 and 4. Three of its
        // sides fall on the window's frame, and row 4 alone crosses the interior.
        auto* inner = new View(Rect(1, 1, 19, 4));  // its line: the frame's row 0 and row 4
        inner->options |= ofFramed;
        w->insert(inner);
        r.app->insertWindow(w);
    });
    r.term->pushKey(kbNoKey);
    r.run();
    EXPECT_EQ(r.row(1).substr(0, 20), "\xC9\xCD[\xFE]\xCD\xCD Tool \xCD\xCD[\x18]\xCD\xBB");
    EXPECT_EQ(r.term->cellAt(0, 1 + 4).ch, 0xC7);  // ╟ where the line meets the active frame
    EXPECT_EQ(r.term->cellAt(5, 1 + 4).ch, 0xC4);
    EXPECT_EQ(r.term->cellAt(19, 1 + 4).ch, 0xB6);  // ╢
    EXPECT_EQ(r.term->cellAt(0, 1 + 2).ch, 0xBA);   // the sides stay the window's
}
