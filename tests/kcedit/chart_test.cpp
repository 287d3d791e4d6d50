/*
 * Opens the editor's chart of the 256 character codes and checks that its cursor, its info line
 * and its selected code agree after keys and mouse events. The codes lie in rows of 32, so a
 * cell's code is 32 * y + x. Events and then() checks are queued in order and take effect during
 * run(); a check therefore sees the screen as the events before it left it. Anything that needs an
 * open chart has to stand inside a then().
 */
#include "kcedit/ascii_chart_window.h"

#include "ide_fixture.h"
#include "kcedit/commands.h"
#include "tui/terminal/keys.h"

namespace {

using namespace tui;

// The first chart sits at the desktop's top left: its grid starts at screen
// (1, 2), its info line is screen row 11.
constexpr Point gridOnScreen{1, 2};
// The chart takes desktop rows 0 to 11, which are screen rows 1 to 12, so this is the last row
// above the bottom frame.
constexpr int infoRow = 11;

class ChartTest : public IdeTest {
protected:
    // Queues the command only; there is no chart to look at until run() gets to it.
    void openChart() { term->pushEvent(Event::command(kcedit::cmAsciiChart)); }
    // Column 0 is the left frame; the 32 columns after it are the whole inside of the 34 wide
    // window.
    std::string infoLine() const { return row(infoRow).substr(1, 32); }
    Point gridCursor() const { return term->cursor() - gridOnScreen; }
    // The chart opened index-th, counting from 0.
    kcedit::AsciiChartWindow* chart(int index = 0) const {
        auto windows = app->desktop()->windows();  // front to back
        // The list runs from the front, so the first chart opened is the last entry: of two,
        // chart(0) is windows[1]. That holds until a window is brought forward, as kbF6 does. at()
        // throws when there are too few windows, and the cast gives null for a window of another
        // kind.
        return dynamic_cast<kcedit::AsciiChartWindow*>(windows.at(windows.size() - 1 - index));
    }
};

TEST_F(ChartTest, NewChartShowsCodeZeroAtTheTopLeft) {
    start();
    openChart();
    then([&] {
        kcedit::AsciiChartWindow* w = chart();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->bounds(), Rect(0, 0, 34, 12));
        EXPECT_EQ(w->title(), "Znaki ASCII");
        EXPECT_EQ(w->flags, wfMove | wfClose);
        // The length is given because the text holds a zero byte, at which a plain literal would
        // end.
        EXPECT_EQ(infoLine(), std::string("  Znak: \0 Dzies.:   0 Heks.: 00 ", 32));
        EXPECT_EQ(gridCursor(), Point(0, 0));
        EXPECT_EQ(term->cursorShape(), CursorShape::block);
        EXPECT_EQ(row(2).substr(1, 32),
                  std::string(std::string_view("\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
                                               "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F",
                                               32)));
        // Third row of the grid: codes 64 to 95.
        EXPECT_EQ(row(4).substr(1, 32), "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_");
    });
    run();
}

TEST_F(ChartTest, KeysMoveTheCursorAndRefreshTheLine) {
    struct Case {
        std::vector<uint16_t> keys;
        Point cursor;
        std::string line;
    };
    // A key that carries a character picks that character's cell, Enter and Tab included: 'A' is
    // 65 = 32 * 2 + 1, thus column 1, row 2, and Enter is 13, thus column 13, row 0. The keys of a
    // row are pressed one after another in a new chart.
    const Case cases[] = {
        {{charKeyCode('A')}, {1, 2}, "  Znak: A Dzies.:  65 Heks.: 41 "},
        {{kbEnd}, {31, 7}, "  Znak: \xFF Dzies.: 255 Heks.: FF "},
        {{kbEnter}, {13, 0}, "  Znak: \r Dzies.:  13 Heks.: 0D "},
        {{kbTab}, {9, 0}, "  Znak: \t Dzies.:   9 Heks.: 09 "},
        {{charKeyCode('A'), kbPgUp}, {0, 0}, std::string("  Znak: \0 Dzies.:   0 Heks.: 00 ", 32)},
        {{kbEnd, kbHome}, {0, 0}, std::string("  Znak: \0 Dzies.:   0 Heks.: 00 ", 32)},
        {{kbRight, kbDown, kbLeft, kbUp}, {0, 0}, std::string("  Znak: \0 Dzies.:   0 Heks.: 00 ", 32)},
        // the edges hold the cursor, without wrapping
        {{kbUp, kbLeft}, {0, 0}, std::string("  Znak: \0 Dzies.:   0 Heks.: 00 ", 32)},
        {{kbEnd, kbRight, kbDown}, {31, 7}, "  Znak: \xFF Dzies.: 255 Heks.: FF "},
        {{charKeyCode('@'), kbLeft}, {0, 2}, "  Znak: @ Dzies.:  64 Heks.: 40 "},
        {{charKeyCode('?'), kbRight}, {31, 1}, "  Znak: ? Dzies.:  63 Heks.: 3F "},
    };
    for (const Case& c : cases) {
        start();
        openChart();
        for (uint16_t key : c.keys) term->pushKey(key);
        then([&] {
            EXPECT_EQ(gridCursor(), c.cursor) << c.line;
            EXPECT_EQ(infoLine(), c.line);
            EXPECT_EQ(chart()->infoLine()->selectedCode(), uint32_t(32 * c.cursor.y + c.cursor.x));
        });
        run();
        // Ends this case's editor before the next start() builds another, so no cursor carries
        // over.
        app.reset();
    }
}

// Esc has a character code too, 27, yet it must reach the menu bar instead of picking that cell.
TEST_F(ChartTest, EscStillOpensTheMenuBarOverTheChart) {
    start();
    openChart();
    term->pushKey(kbEsc);
    then([&] { EXPECT_TRUE(app->menuBar()->isOpen()); });
    run();
}

TEST_F(ChartTest, MouseDragFollowsTheGridAndIgnoresTheOutside) {
    start();
    openChart();
    Point cellA = gridOnScreen + Point{1, 2};
    // The button stays down from here to the evMouseUp at the end, so the moves between are one
    // drag.
    term->pushMouse(evMouseDown, gridOnScreen);
    term->pushMouse(evMouseMove, gridOnScreen + Point{5, 0});
    then([&] { EXPECT_EQ(infoLine(), "  Znak: \x05 Dzies.:   5 Heks.: 05 "); });
    term->pushMouse(evMouseMove, cellA);
    then([&] { EXPECT_EQ(infoLine(), "  Znak: A Dzies.:  65 Heks.: 41 "); });
    term->pushMouse(evMouseMove, {50, 15});  // outside: stays on A
    then([&] {
        EXPECT_EQ(gridCursor(), Point(1, 2));
        EXPECT_EQ(infoLine(), "  Znak: A Dzies.:  65 Heks.: 41 ");
    });
    // Leaving the grid did not end the drag: back inside, column 2 of row 2 is picked, 32 * 2 + 2
    // = 66, 'B'.
    term->pushMouse(evMouseMove, gridOnScreen + Point{2, 2});
    term->pushMouse(evMouseUp, gridOnScreen + Point{2, 2});
    then([&] {
        EXPECT_EQ(gridCursor(), Point(2, 2));
        EXPECT_EQ(infoLine(), "  Znak: B Dzies.:  66 Heks.: 42 ");
    });
    run();
}

TEST_F(ChartTest, TwoChartsKeepTheirOwnCursorsAndLines) {
    start();
    openChart();
    // Goes to the first chart, as the second is not open yet; the kbEnd below goes to the second.
    term->pushKey(charKeyCode('A'));
    openChart();  // on top of the first, at the same place
    term->pushKey(kbEnd);
    then([&] {
        ASSERT_EQ(app->desktop()->windows().size(), 2u);
        EXPECT_EQ(chart(1)->infoLine()->selectedCode(), 255u);
        EXPECT_EQ(chart(0)->infoLine()->selectedCode(), 65u);
        EXPECT_EQ(infoLine(), "  Znak: \xFF Dzies.: 255 Heks.: FF ");
    });
    term->pushKey(kbF6);  // the first comes back, unchanged
    then([&] {
        EXPECT_EQ(infoLine(), "  Znak: A Dzies.:  65 Heks.: 41 ");
        EXPECT_EQ(gridCursor(), Point(1, 2));
    });
    run();
}

TEST_F(ChartTest, ZoomKeyReachesTheGridAndResizeOnlyMoves) {
    start();
    openChart();
    term->pushKey(charKeyCode('A'));
    term->pushKey(kbF5);  // no zoom flag: the key picks code 0
    then([&] {
        EXPECT_FALSE(View::commandEnabled(cmZoom));
        EXPECT_EQ(chart()->bounds(), Rect(0, 0, 34, 12));
        EXPECT_EQ(chart()->infoLine()->selectedCode(), 0u);
    });
    // Ctrl+F5 moves the chart; Shift+arrows, which would resize, leave its size
    term->pushKey(kbCtrlF5);
    term->pushKey(kbRight, kbShift);
    term->pushKey(kbDown, kbShift);
    // The plain Down is a move, which takes the origin away from (0, 0); Enter ends the moving.
    term->pushKeys({kbDown, kbEnter});
    then([&] {
        EXPECT_EQ(chart()->size(), Point(34, 12));
        EXPECT_NE(chart()->origin(), Point(0, 0));
    });
    run();
}

}  // namespace
