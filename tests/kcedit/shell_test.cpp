/*
 * Runs the editor shell against an in-memory terminal and checks menus, windows, saving, closing,
 * the compile target and text search. A test starts the app, opens windows directly or queues
 * keys, commands and then() callbacks, and run() plays that queue in order, so a callback sees the
 * screen as the steps before it left it. Nothing queued has happened before run() is called, while
 * direct calls on app act at once. The queued lambdas hold references to the test's locals, which
 * must outlive run(). Tests that loop over cases destroy the app at the end of a pass, so that the
 * next start() begins afresh.
 */
#include <algorithm>
#include <filesystem>

#include "ide_fixture.h"
#include "kcedit/ascii_chart_window.h"
#include "kcedit/commands.h"
#include "kcedit/ide_app.h"
#include "tui/terminal/keys.h"
#include "tui/textedit/editor_window.h"
#include "tui/textedit/search.h"

namespace {

using namespace tui;
using kcedit::compileTarget;

class ShellTest : public IdeTest {
protected:
    // True when the texts stand on the row in this order.
    bool inOrder(int y, std::initializer_list<const char*> texts) const {
        // The search resumes just past the previous match, so texts may not overlap or swap. With
        // "Tak" found at column 3, "Nie" is sought from column 6 on.
        std::string r = row(y);
        std::size_t at = 0;
        for (const char* t : texts) {
            at = r.find(t, at);
            if (at == std::string::npos) return false;
            at += std::string(t).size();
        }
        return true;
    }
    // Some row shows the caption with the key label after it (or none when it has none).
    bool showsItem(const std::string& caption, const std::string& label) const {
        // The first and last rows are skipped: they hold the menu bar and the status line, whose
        // captions and key names would give false matches.
        for (int y = 1; y < term->height() - 1; ++y) {
            std::string r = row(y);
            std::size_t at = r.find(caption);
            if (at == std::string::npos) continue;
            std::size_t end = r.find(char(0xB3), at);  // the box's right edge
            // Only the text between the caption and the box's edge counts, so whatever the desktop
            // shows to the right of the menu can't pass for a label. Without an edge the rest of
            // the row is taken.
            std::string rest =
                r.substr(at + caption.size(), end == std::string::npos ? std::string::npos : end - at - caption.size());
            bool hasLabel = rest.find_first_not_of(' ') != std::string::npos;
            // A row that has the caption but the wrong label doesn't end the search. "Zapisz "
            // also matches the row of "Zapisz jako...", where "F2" is missing, so the loop goes on
            // to other rows.
            if (label.empty() ? !hasLabel : rest.find(label) != std::string::npos) return true;
        }
        return false;
    }
    // The clipboard's window is not in this count, although the desktop owns it: a fresh desktop
    // gives 0.
    std::size_t windowCount() const { return app->desktop()->windows().size(); }
    // Null when there is no active window or when it is not an editor, such as the ASCII chart.
    // Check the result before using it wherever that can happen.
    EditorWindow* active() const { return dynamic_cast<EditorWindow*>(app->desktop()->activeWindow()); }
};

TEST_F(ShellTest, StartsWithAnEmptyDesktopAndAHiddenClipboard) {
    // Set before start(), so that the empty target checked below must come from the start itself
    // and not from a fresh variable.
    compileTarget = "left over";
    start();
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(compileTarget, "");
    ASSERT_NE(kcedit::clipboardWindow, nullptr);
    EXPECT_FALSE(kcedit::clipboardWindow->getState(sfVisible));
    EXPECT_EQ(clipboard(), kcedit::clipboardWindow->editor());
    // The clipboard's model takes the text but keeps nothing to undo, unlike a file's editor.
    clipboard()->model().insertText("x");
    EXPECT_FALSE(clipboard()->model().canUndo());
    for (uint16_t command :
         {cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmSave, cmSaveAs, cmFind, cmReplace, cmSearchAgain})
        EXPECT_FALSE(View::commandEnabled(command)) << command;
    then([&] {
        EXPECT_TRUE(inOrder(0, {"Plik", "Edycja", "Szukaj", "Program", "Okno"})) << row(0);
        // The tilde marks hot letters in menu texts and must be consumed in drawing, not shown.
        EXPECT_EQ(row(0).find('~'), std::string::npos);
        EXPECT_TRUE(inOrder(24, {"Esc Menu", "F2 Zapisz", "F3 Otworz", "Alt-F4 Zamknij", "F9 Kompiluj", "F10 Koniec"}))
            << row(24);
        EXPECT_FALSE(shows("Clipboard"));
    });
    run();
}

TEST_F(ShellTest, MenusShowTheirItemsAndKeyLabels) {
    struct Case {
        uint16_t altKey;
        std::vector<std::pair<std::string, std::string>> items;  // caption, key label ("" for none)
    };
    // The trailing blanks in "Zapisz " and "Zamknij " are part of the caption searched for; the
    // key label then tells these items from the longer ones that begin alike.
    const Case cases[] = {
        // clang-format off
        {kbAltP, {{"Nowy", ""}, {"Otworz...", "F3"}, {"Zapisz ", "F2"}, {"Zapisz jako...", ""},
                  {"Zapisz wszystko", ""}, {"Zmien katalog...", ""}, {"DOS", ""}, {"Koniec", "F10"}}},
        {kbAltE, {{"Cofnij", ""}, {"Wytnij", "Shift+Del"}, {"Kopiuj", "Ctrl+Ins"}, {"Wstaw", "Shift+Ins"},
                  {"Czysc", "Ctrl+Del"}}},
        {kbAltS, {{"Znajdz...", "F7"}, {"Zamien...", ""}, {"Jeszcze raz", "Shift-F7"}}},
        {kbAltR, {{"Kompiluj", "F9"}}},
        {kbAltO, {{"Podziel", ""}, {"Kaskada", ""}, {"Zamknij wszystko", ""}, {"Rozmiar/Przesun", "Ctrl+F5"},
                  {"Pelny ekran", "F5"}, {"Nastepne", "F6"}, {"Poprzednie", "Shift+F6"}, {"Zamknij ", "Alt+F4"},
                  {"Znaki ASCII", ""}, {"O programie...", ""}}},
        // clang-format on
    };
    for (const Case& c : cases) {
        start();
        term->pushKey(c.altKey);
        then([&] {
            EXPECT_TRUE(app->menuBar()->isOpen());
            for (const auto& [caption, label] : c.items) EXPECT_TRUE(showsItem(caption, label)) << caption;
        });
        run();
        // The app goes before the next pass, so a menu left open here can't take the next case's
        // Alt key.
        app.reset();
    }
}

TEST_F(ShellTest, MenuItemsGiveTheirCommands) {
    // Alt+letter opens a menu, the hot letter chooses its item.
    start();
    term->pushKeys({kbAltO, charKeyCode('c')});  // Znaki AS~C~II
    then([&] { EXPECT_NE(dynamic_cast<kcedit::AsciiChartWindow*>(app->desktop()->activeWindow()), nullptr); });
    term->pushKeys({kbAltO, charKeyCode('o')});  // ~O~ programie...
    then([&] { EXPECT_TRUE(shows("Informacja")); });
    // Closes the About box first; otherwise the Alt+P that follows would go to the box and not to
    // the menu bar.
    term->pushKey(kbEnter);
    term->pushKeys({kbAltP, charKeyCode('n')});  // ~N~owy
    then([&] {
        // The chart and the new file. The About box is gone and would not be left in the count.
        EXPECT_EQ(windowCount(), 2u);
        ASSERT_NE(active(), nullptr);
        EXPECT_TRUE(shows("Untitled"));
    });
    run();
}

TEST_F(ShellTest, AboutBoxShowsTwoLines) {
    start();
    term->pushEvent(Event::command(kcedit::cmAbout));
    then([&] {
        Point first = term->find("Edytor jezyka Kolcan");
        Point second = term->find("wersja 0.2");
        // A negative row means the text was not found, so the test stops here before comparing
        // rows.
        ASSERT_GE(first.y, 0);
        EXPECT_EQ(second.y, first.y + 1);
        EXPECT_GE(term->find("Informacja").y, 0);
        EXPECT_NE(messageBoxText().find("OK"), std::string::npos);
    });
    run();
}

TEST_F(ShellTest, EscOpensTheMenuBarAndAltF4ClosesTheActiveWindow) {
    writeFile("a.kci", "A\r\n");
    writeFile("b.kci", "B\r\n");
    start();
    app->openEditorWindow("a.kci", true);
    app->openEditorWindow("b.kci", true);
    term->pushKey(kbEsc);
    then([&] { EXPECT_TRUE(app->menuBar()->isOpen()); });
    // The second Esc closes the menu that the first one opened, so Alt+F4 reaches the desktop and
    // closes b, the window opened last. That leaves a in front.
    term->pushKeys({kbEsc, kbAltF4});
    then([&] {
        EXPECT_FALSE(app->menuBar()->isOpen());
        ASSERT_EQ(windowCount(), 1u);
        EXPECT_EQ(active()->editor()->fileName(), path("a.kci"));
    });
    run();
}

// Save all: every modified named window, front to back, up to the first
// failure (its message shown); untitled and unmodified windows left alone.
TEST_F(ShellTest, SaveAllSavesNamedWindowsUpToTheFirstFailure) {
    std::filesystem::create_directory("sub");
    for (const char* name : {"a.kci", "sub/b.kci", "c.kci", "d.kci"}) writeFile(name, "A\r\n");
    start();
    // Text goes in at the start of the file, so a saved file reads "XA" and an unsaved one still
    // "A". The windows are opened in this order because the last one opened is in front and is
    // saved first.
    for (const char* name : {"a.kci", "sub/b.kci", "d.kci"})
        app->openEditorWindow(name, true)->editor()->model().insertText("X");
    app->openEditorWindow("c.kci", true);
    app->openEditorWindow("", true)->editor()->model().insertText("X");
    // front to back: untitled, c (unmodified), d, sub/b, a
    std::filesystem::remove_all("sub");
    // d is saved, then sub/b fails because its directory was removed after the window was opened,
    // and a is never reached.
    term->pushEvent(Event::command(cmSaveAll));
    then([&] { EXPECT_NE(messageBoxText().find("Nie moge utworzyc pliku"), std::string::npos) << messageBoxText(); });
    term->pushKey(kbEnter);
    then([&] {
        EXPECT_EQ(readFile("d.kci"), "XA\r\n");
        EXPECT_EQ(readFile("a.kci"), "A\r\n");  // behind the failure: not reached
        EXPECT_EQ(readFile("c.kci"), "A\r\n");
        EXPECT_TRUE(active()->editor()->modified());  // the untitled one, never asked
        EXPECT_FALSE(shows("Zapisac"));
    });
    // with the failure gone, the rest is saved
    term->pushAction([&] { std::filesystem::create_directory("sub"); });
    // A failed save must leave the window modified, or this second round would pass over sub/b.
    term->pushEvent(Event::command(cmSaveAll));
    then([&] {
        EXPECT_EQ(readFile("sub/b.kci"), "XA\r\n");
        EXPECT_EQ(readFile("a.kci"), "XA\r\n");
        // Saving closes nothing, and the failure has not dropped its window either.
        EXPECT_EQ(windowCount(), 5u);
    });
    run();
}

// Close all: every window, charts too, asking as closing does, front to
// back; the first Anuluj stops it. Each window asked is in front while asked.
TEST_F(ShellTest, CloseAllAsksForEachModifiedWindowInFront) {
    // kbNoKey as the second answer means that no question about a is expected, because the first
    // answer already stopped the closing.
    struct Case {
        uint16_t untitledAnswer, aAnswer;
        std::size_t windowsLeft;
        std::string aSaved;
    };
    // Front to back the windows are the untitled one, b, the chart and a. Only the untitled one
    // and a are modified, so b and the chart go without a question. Esc at a therefore leaves 1
    // window, and Esc at the first question leaves all 4.
    const Case cases[] = {
        // clang-format off
        {charKeyCode('n'), charKeyCode('t'), 0, "XA\r\n"},  // all closed, a saved
        {charKeyCode('n'), kbEsc, 1, "A\r\n"},              // stops at a, the others closed
        {kbEsc, kbNoKey, 4, "A\r\n"},                      // stops at once
        // clang-format on
    };
    for (const Case& c : cases) {
        // Written anew for each case, since the first case saves "XA" over the file.
        writeFile("a.kci", "A\r\n");
        writeFile("b.kci", "B\r\n");
        start();
        app->openEditorWindow("a.kci", true)->editor()->model().insertText("X");
        app->showAsciiChart();
        app->openEditorWindow("b.kci", true);
        app->openEditorWindow("", true)->editor()->model().insertText("X");
        term->pushEvent(Event::command(cmCloseAll));
        then([&] {
            EXPECT_EQ(messageBoxText().find("Zapisac plik bez nazwy?"), 0u) << messageBoxText();
            // Row 1 is the top row of the desktop, where the title of the front window stands.
            EXPECT_NE(row(1).find("Untitled"), std::string::npos) << row(1);
        });
        term->pushKey(c.untitledAnswer);
        if (c.aAnswer != kbNoKey) {
            then([&] {
                // Blanks are removed from the message because it may be wrapped anywhere,
                // depending on how long the path is.
                EXPECT_NE(withoutBlanks(messageBoxText()).find("a.kcizostalzmieniony"), std::string::npos);
                EXPECT_NE(row(1).find("a.kci"), std::string::npos) << row(1);
            });
            term->pushKey(c.aAnswer);
        }
        then([&] {
            EXPECT_EQ(windowCount(), c.windowsLeft);
            EXPECT_EQ(readFile("a.kci"), c.aSaved);
            ASSERT_NE(kcedit::clipboardWindow, nullptr);  // never closed
            EXPECT_EQ(kcedit::clipboardWindow->owner(), app->desktop());
        });
        run();
        app.reset();
    }
}

// Quitting shows each window it asks about (today's order: front to back).
TEST_F(ShellTest, QuitBringsTheWindowAskedAboutToTheFront) {
    for (const char* name : {"a.kci", "b.kci", "c.kci"}) writeFile(name, "A\r\n");
    start();
    app->openEditorWindow("a.kci", true)->editor()->model().insertText("X");
    app->openEditorWindow("b.kci", true)->editor()->model().insertText("X");
    app->openEditorWindow("c.kci", true);
    app->openEditorWindow("", true);
    term->pushKey(kbF10);
    // The untitled window and c are in front but unmodified, so b is the first one asked about.
    then([&] { EXPECT_NE(row(1).find("b.kci"), std::string::npos) << row(1); });
    term->pushKey(charKeyCode('n'));
    then([&] { EXPECT_NE(row(1).find("a.kci"), std::string::npos) << row(1); });
    term->pushKey(kbEsc);
    // Anuluj at a calls off the whole quit: b stays open although its changes were already
    // declined, and a stays in front.
    then([&] {
        EXPECT_EQ(windowCount(), 4u);
        EXPECT_EQ(active()->editor()->fileName(), path("a.kci"));
    });
    run();
}

TEST_F(ShellTest, QuitAsksAboutModifiedWindowsFirst) {
    struct Case {
        uint16_t answer;
        bool quits;
        std::string saved;
    };
    const Case cases[] = {
        // clang-format off
        {charKeyCode('t'), true, "XA\r\n"},   // Tak: saved, then the program ends
        {charKeyCode('n'), true, "A\r\n"},    // Nie: changes dropped
        {kbEsc, false, "A\r\n"},              // Anuluj: keeps running
        // clang-format on
    };
    for (const Case& c : cases) {
        writeFile("a.kci", "A\r\n");
        start();
        app->openEditorWindow("a.kci", true);
        term->pushText("X");
        term->pushKey(kbF10);
        then([&] {
            EXPECT_EQ(
                withoutBlanks(messageBoxText()).find(withoutBlanks(path("a.kci") + " zostal zmieniony. Zapisac?")), 0u)
                << messageBoxText();
            EXPECT_TRUE(inOrder(14, {"Tak", "Nie", "Anuluj"})) << row(14);
        });
        term->pushKey(c.answer);
        bool ranOn = false;
        // Queued behind the answer, this step runs only if the program is still going, so ranOn
        // tells whether the answer ended it.
        then([&] { ranOn = true; });
        run();
        EXPECT_EQ(ranOn, !c.quits);
        EXPECT_EQ(readFile("a.kci"), c.saved);
        app.reset();
    }
}

TEST_F(ShellTest, NewFileIsUntitledAndClearsTheTarget) {
    writeFile("a.kci", "A\r\n");
    start();
    app->openEditorWindow("a.kci", true);
    // The target keeps the name as it was given, while the editor's fileName() is the full path.
    EXPECT_EQ(compileTarget, "a.kci");
    term->pushEvent(Event::command(cmNew));
    then([&] {
        EXPECT_EQ(compileTarget, "");
        EXPECT_EQ(windowCount(), 2u);
        EXPECT_EQ(active()->editor()->fileName(), "");
        EXPECT_GE(term->find("Untitled").y, 0);
    });
    run();
}

TEST_F(ShellTest, MissingFileIsReportedWithItsFullPathAndStillTheTarget) {
    start();
    bool returned = false;
    EditorWindow* opened = nullptr;
    // The call shows a message box and comes back only when that is closed. Made from a queued
    // step, it lets the next steps read the box and press Enter while the call is still waiting.
    then([&] {
        opened = app->openEditorWindow("brak.kci", true);
        returned = true;
    });
    then([&] {
        EXPECT_EQ(
            withoutBlanks(messageBoxText()).find(withoutBlanks("Blad w czytaniu pliku " + path("brak.kci") + ".")), 0u)
            << messageBoxText();
        EXPECT_GE(term->find("Blad").y, 0);
    });
    term->pushKey(kbEnter);
    then([&] {
        // Shows that the null below is the call's result and not merely the initial value of
        // opened.
        EXPECT_TRUE(returned);
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(windowCount(), 0u);
        EXPECT_EQ(compileTarget, "brak.kci");
    });
    run();
}

TEST_F(ShellTest, LongNamesAreNeverCut) {
    // 100 characters: more than DOS held, well within this system's paths
    std::string longName = std::string(96, 'n') + ".kci";
    writeFile(longName, "A\r\n");
    // Common file systems allow 255 bytes for one name, so 300 characters can't be opened whatever
    // the directory.
    std::string tooLong = std::string(300, 'x');
    start();
    then([&] {
        ASSERT_NE(app->openEditorWindow(longName, true), nullptr);
        EXPECT_EQ(compileTarget, longName);
        EXPECT_EQ(active()->editor()->fileName(), path(longName));
        app->openEditorWindow(tooLong, true);  // refused, and no cut name to compile
    });
    then([&] { EXPECT_NE(messageBoxText().find("Blad w czytaniu pliku"), std::string::npos); });
    term->pushKey(kbEnter);
    then([&] {
        EXPECT_EQ(windowCount(), 1u);
        // Unlike a missing file with a usable name, which stays the target, a refused name clears
        // it, even the one set by the window still open.
        EXPECT_EQ(compileTarget, "");
    });
    run();
}

TEST_F(ShellTest, OpenDialogStartsOnTheSourcesAndCompletesABareName) {
    writeFile("PROG.KCI", "A\r\n");
    writeFile("notatki.txt", "x");
    std::filesystem::create_directory("podkatalog");
    start();
    term->pushKey(kbF3);
    then([&] {
        for (const char* text :
             {"Otworz plik", "*.KCI", "PROG.KCI", "podkatalog", "Nazwa", "Pliki", "Otworz ", "Anuluj"})
            EXPECT_TRUE(shows(text)) << text;
        // The *.KCI mask filters files but not directories, so podkatalog is listed and the text
        // file is not.
        EXPECT_FALSE(shows("notatki"));
    });
    term->pushText("nowy");
    term->pushKey(kbEnter);
    // A name typed without an extension gets the mask's, and the error names the completed path.
    // That path also becomes the target, full and not as typed.
    then([&] { EXPECT_NE(withoutBlanks(messageBoxText()).find(withoutBlanks(path("nowy.KCI"))), std::string::npos); });
    term->pushKey(kbEnter);
    then([&] {
        EXPECT_EQ(compileTarget, path("nowy.KCI"));
        EXPECT_EQ(windowCount(), 0u);
    });
    term->pushKey(kbF3);
    // The lower-case name finds PROG.KCI, and the window and target take the spelling on disk.
    term->pushText("prog");
    term->pushKey(kbEnter);
    then([&] {
        ASSERT_EQ(windowCount(), 1u);
        EXPECT_EQ(active()->editor()->fileName(), path("PROG.KCI"));
        EXPECT_EQ(compileTarget, path("PROG.KCI"));
    });
    run();
}

TEST_F(ShellTest, ATinyScreenStillWorks) {
    start(30, 8);
    term->pushEvent(Event::command(kcedit::cmAsciiChart));
    term->pushKey(kbEnd);
    then([&] {
        Window* chart = app->desktop()->activeWindow();
        ASSERT_NE(chart, nullptr);
        Rect inside(Point{0, 0}, app->desktop()->size());
        // The intersection equals the bounds only if the chart lies wholly inside the desktop.
        EXPECT_EQ(chart->bounds().intersection(inside), chart->bounds());
    });
    term->pushEvent(Event::command(kcedit::cmAbout));
    // On 8 rows part of the box may be cut off, so either its title or its text will do.
    then([&] { EXPECT_TRUE(shows("Informacja") || shows("Edytor")); });
    term->pushKey(kbEnter);
    // Find and replace are disabled without an editor, so a window must be open before F7 and
    // cmReplace. Nothing is checked after this; the steps only have to get through, also after the
    // screen shrinks to 20 by 5.
    term->pushEvent(Event::command(cmNew));
    term->pushKeys({kbF7, kbEsc, kbF3, kbEsc});
    term->pushResize(20, 5);
    term->pushEvent(Event::command(cmReplace));
    term->pushKey(kbEsc);
    run();
}

TEST_F(ShellTest, SearchTreatsPolishLettersAsLetters) {
    start();
    // The literals are split because a hex escape takes all hex digits that follow it: "\x9CABC"
    // would be read as one escape.
    EXPECT_EQ(findText("\x9C"
                       "ABC",
                       0,
                       "\x92"
                       "abc",
                       0),
              0u);  // Ł matches ł when case does not count
    EXPECT_EQ(findText("\x9C"
                       "abc",
                       0,
                       "\x92"
                       "abc",
                       searchCaseSensitive),
              notFound);
    // The match at 1 is refused because x stands right before it; the one at 3 has a blank before
    // it and the end of the text after it.
    EXPECT_EQ(findText("x\x86 \x86", 0, "\x86", searchWholeWords), 3u);  // "xą" is one word
}

// Memory runs low for the next few views the framework is asked to make.
class LowMemoryApp : public kcedit::IdeApp {
public:
    using IdeApp::IdeApp;
    // Counts down while positive, then stays at 0 because the first test stops the second. With
    // refusals at 1 the first question gets true and later ones false. The counter is mutable
    // because the overridden method is const.
    bool lowMemory() const override { return refusals > 0 && refusals-- > 0; }
    mutable int refusals = 0;
};

TEST_F(ShellTest, LowMemoryRefusesWindowsWithOneMessage) {
    writeFile("a.kci", "A\r\n");
    // Built by hand instead of with start(), since the app must be a LowMemoryApp. The app owns
    // the terminal; term and lowApp only point at objects that app keeps alive.
    term = new MemoryTerminal(80, 25);
    auto* lowApp = new LowMemoryApp(std::unique_ptr<Terminal>(term));
    app.reset(lowApp);
    then([&] {
        lowApp->refusals = 1;
        EXPECT_EQ(app->openEditorWindow("a.kci", true), nullptr);
    });
    then([&] { EXPECT_EQ(messageBoxText(), "Brak pamieci! OK"); });
    term->pushKey(kbEnter);
    // Set in its own step right before the command, so that nothing drawn or opened earlier can
    // use up the refusal.
    then([&] { lowApp->refusals = 1; });
    term->pushEvent(Event::command(kcedit::cmAsciiChart));
    then([&] { EXPECT_EQ(messageBoxText(), "Brak pamieci! OK"); });
    term->pushKey(kbEnter);
    then([&] {
        EXPECT_EQ(windowCount(), 0u);
        EXPECT_EQ(compileTarget, "a.kci");
    });
    run();
}

}  // namespace
