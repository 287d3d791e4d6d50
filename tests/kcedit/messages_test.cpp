/*
 * Opens the editor's dialogs and message boxes and checks their Polish or English texts, their
 * places, their buttons and what an answer leads to. Keys, commands and then() checks are queued
 * first and carried out in order by run(). A box is modal, so the steps queued after the one that
 * opened it are carried out while it waits, and one of them has to give the answer. Texts are read
 * from the screen through messageBoxText(), or from the controls through describe().
 */
#include <sys/time.h>

#include <ctime>

#include "ide_fixture.h"
#include "tests/support/scoped_env.h"
#include "tui/controls/button.h"
#include "tui/controls/check_boxes.h"
#include "tui/controls/dialog.h"
#include "tui/controls/history.h"
#include "tui/controls/input_line.h"
#include "tui/controls/static_text.h"
#include "tui/stddlg/chdir_dialog.h"
#include "tui/stddlg/file_dialog.h"
#include "tui/stddlg/standard_requests.h"
#include "tui/terminal/keys.h"
#include "tui/textedit/editor_window.h"

namespace {

using namespace tui;

class MessagesTest : public IdeTest {
protected:
    // Each control's kind, bounds inside the dialog, and text where it has one.
    static std::vector<std::string> describe(const Dialog& dialog) {
        std::vector<std::string> out;
        // The entries keep the order of the subviews, so comparing the lists fixes that order as
        // well as the places.
        for (View* v : dialog.subviews()) {
            Rect r = v->bounds();
            std::string where = std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "," + std::to_string(r.b.x) +
                                "," + std::to_string(r.b.y);
            // The first cast that fits names the control; a view of another kind adds no entry.
            if (auto* b = dynamic_cast<Button*>(v))
                out.push_back("button " + where + " " + b->title() + " " + std::to_string(b->command()));
            else if (auto* l = dynamic_cast<Label*>(v))
                out.push_back("label " + where + " " + l->text());
            else if (auto* c = dynamic_cast<CheckBoxes*>(v)) {
                std::string items;
                for (const std::string& i : c->items()) items += " " + i;
                out.push_back("checks " + where + items);
            } else if (auto* i = dynamic_cast<InputLine*>(v))
                out.push_back("input " + where + " " + std::to_string(i->maxLength()));
            else if (auto* h = dynamic_cast<History*>(v))
                out.push_back("history " + where + " " + std::to_string(h->historyId()));
        }
        return out;
    }
};

TEST_F(MessagesTest, FindAndReplaceDialogsStayEnglishAtTheirPlaces) {
    // The right and bottom edges are exclusive. The number at the end is an input's longest text,
    // a history's id or a button's command. The history begins in column 32, where the input ends.
    const std::vector<std::string> find = {
        "input 3,3,32,4 80",         "label 2,2,15,3 ~T~ext to find",
        "history 32,3,35,4 10",      "checks 3,5,35,7 ~C~ase sensitive ~W~hole words only",
        "button 14,9,24,11 O~K~ 10", "button 26,9,36,11 Cancel 11",
    };
    // The text to find has history 10, as in the Find dialog, so both share one list; the new text
    // has 11.
    const std::vector<std::string> replace = {
        // clang-format off
        "input 3,3,34,4 80",          "label 2,2,15,3 ~T~ext to find", "history 34,3,37,4 10",
        "input 3,6,34,7 80",          "label 2,5,12,6 ~N~ew text",     "history 34,6,37,7 11",
        "checks 3,8,37,12 ~C~ase sensitive ~W~hole words only ~P~rompt on replace ~R~eplace all",
        "button 17,13,27,15 O~K~ 10", "button 28,13,38,15 Cancel 11",
        // clang-format on
    };
    start();
    app->openEditorWindow("", true);
    term->pushKey(kbF7);
    then([&] {
        Dialog* d = shownDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title(), "Find");
        // The dialog is 38 by 12: (80 - 38) / 2 = 21 and (23 - 12) / 2 = 5, rounded down.
        EXPECT_EQ(d->bounds(), Rect(21, 5, 59, 17));  // centred on the 80 by 23 desktop
        EXPECT_EQ(describe(*d), find);
        EXPECT_TRUE(shows("Text to find"));
        EXPECT_TRUE(shows("Cancel"));
    });
    // Find has to be closed first, since shownDialog() returns the dialog in front.
    term->pushKey(kbEsc);
    term->pushEvent(Event::command(cmReplace));
    then([&] {
        Dialog* d = shownDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title(), "Replace");
        // 40 by 16, thus at (80 - 40) / 2 = 20 and (23 - 16) / 2 = 3, rounded down.
        EXPECT_EQ(d->bounds(), Rect(20, 3, 60, 19));
        EXPECT_EQ(describe(*d), replace);
    });
    run();
}

TEST_F(MessagesTest, FindKeepsItsOptionsAndAFailedSearchSaysSoInPolish) {
    start();
    app->openEditorWindow("", true);
    term->pushText("Ala ma kota");
    term->pushKey(kbF7);
    // Goes into the dialog's input line, which has the focus when the dialog opens.
    term->pushText("psa");
    term->pushKey(kbEnter);
    then([&] {
        EXPECT_EQ(messageBoxText(), "Nie znalazlem szukanego tekstu. OK");
        EXPECT_TRUE(shows(" Blad "));
    });
    term->pushKey(kbEnter);
    // The text searched for is kept although it was not found.
    then([&] { EXPECT_EQ(lastSearch().find, "psa"); });
    run();
}

TEST_F(MessagesTest, ClosingAModifiedUntitledWindowOffersSaveAsWithItsTildes) {
    start();
    app->openEditorWindow("", true);
    term->pushText("x");
    term->pushKey(kbAltF4);
    then([&] {
        EXPECT_EQ(messageBoxText(), "Zapisac plik bez nazwy? Tak Nie Anuluj");
        EXPECT_TRUE(shows(" Informacja "));
    });
    term->pushKey(kbEnter);  // Tak, the first and default button
    then([&] {
        Dialog* d = shownDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title(), "~Z~apisz jako");
        // The title is shown as it is written, tildes included; they mark no shortcut letter
        // there.
        for (const char* text : {"~Z~apisz jako", "Nazwa", "Pliki", "Anuluj"}) EXPECT_TRUE(shows(text)) << text;
    });
    term->pushKey(kbEsc);  // cancelled: the window stays
    then([&] { EXPECT_EQ(app->desktop()->windows().size(), 1u); });
    run();
}

TEST_F(MessagesTest, RequestsShowTheirPolishTextsKindsAndButtons) {
    struct Case {
        int request;
        std::string text;
        const char* title;
    };
    // Messages with OK alone are titled as errors, questions with three buttons as information.
    const Case cases[] = {
        {edOutOfMemory, "Brak pamieci do wykonania tej operacji. OK", " Blad "},
        {edReadError, "Blad w czytaniu pliku P.KCI. OK", " Blad "},
        {edWriteError, "Blad w zapisie do pliku P.KCI. OK", " Blad "},
        {edCreateError, "Nie moge utworzyc pliku P.KCI. OK", " Blad "},
        {edSaveModify, "P.KCI zostal zmieniony. Zapisac? Tak Nie Anuluj", " Informacja "},
        {edSaveUntitled, "Zapisac plik bez nazwy? Tak Nie Anuluj", " Informacja "},
        {edSearchFailed, "Nie znalazlem szukanego tekstu. OK", " Blad "},
        {edChangedOnDisk, "Plik P.KCI zostal zmieniony na dysku. Zapisac mimo to? Tak Nie Anuluj", " Informacja "},
        // a name is text, never a format
        {edReadError, "Blad w czytaniu pliku %s%n%d. OK", " Blad "},
    };
    for (const Case& c : cases) {
        start();
        // Set by the first step and read after run(), so it lives outside the lambda, which takes
        // it by reference.
        uint16_t answer = 0;
        then([&] {
            EditorRequestInfo info;
            // The row whose expected text holds "%n" gets a file name made of format signs; it
            // must come back unchanged in the message.
            info.fileName = c.text.find("%n") != std::string::npos ? "%s%n%d" : "P.KCI";
            // Does not return until the box is closed: the check and the Esc queued below happen
            // during this call.
            answer = editorDialog(c.request, info);
        });
        then([&] {
            EXPECT_EQ(messageBoxText(), c.text);
            EXPECT_TRUE(shows(c.title)) << c.title;
        });
        term->pushKey(kbEsc);
        run();
        // Esc counts as cancel, also for a box that has no Anuluj button.
        EXPECT_EQ(answer, cmCancel);
        app.reset();
    }
}

TEST_F(MessagesTest, ALongPathIsShownByItsEndSoTheQuestionStaysWhole) {
    std::string name = "/" + std::string(200, 'd') + "/plik.kci";
    start();
    then([&] {
        EditorRequestInfo info;
        info.fileName = name;
        editorDialog(edSaveModify, info);
    });
    then([&] {
        // The long path is broken over several rows of the box, and textIn() puts a blank at each
        // break. Without blanks the text can be compared wherever the breaks fall.
        std::string shown = withoutBlanks(messageBoxText());
        // The front of the path gives way to three dots; the file name and the question behind it
        // stay readable.
        EXPECT_EQ(shown.substr(0, 3), "...");
        EXPECT_TRUE(shown.ends_with("dd/plik.kcizostalzmieniony.Zapisac?TakNieAnuluj")) << messageBoxText();
    });
    run();
}

TEST_F(MessagesTest, ReplacePromptMovesDownWhenItWouldHideTheText) {
    struct Case {
        int cursorY;  // screen row of the occurrence
        Rect bounds;  // on the 80 by 23 desktop that starts at screen row 1
    };
    // The box is 7 rows high. Its upper place, desktop rows 1 to 7, is screen rows 2 to 8; an
    // occurrence down to row 9 sends it to desktop row 14, which is screen row 15. From row 10 on
    // the upper place hides nothing.
    const Case cases[] = {
        {1, Rect(20, 14, 60, 21)},
        {9, Rect(20, 14, 60, 21)},  // the row just below the box
        {10, Rect(20, 1, 60, 8)},
        {23, Rect(20, 1, 60, 8)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replacePromptBounds(Rect(0, 1, 80, 24), {0, c.cursorY}), c.bounds) << c.cursorY;
}

TEST_F(MessagesTest, ReplaceAsksForEachOccurrenceInABoxThatLeavesItVisible) {
    writeFile("r.kci", "ala\r\nala\r\n");
    start();
    EditorWindow* window = app->openEditorWindow("r.kci", true);
    ASSERT_NE(window, nullptr);
    term->pushEvent(Event::command(cmReplace));
    term->pushText("ala");
    // From the text to find to the new text.
    term->pushKey(kbTab);
    term->pushText("ola");
    term->pushKey(kbAltR);  // ~R~eplace all, beside the prompt that is on from the start
    term->pushKey(kbEnter);
    then([&] {
        Point box = term->find("Zamienic to?");
        // The occurrence is near the top of the screen, so the box must be in its lower place,
        // which begins at screen row 15.
        EXPECT_GE(box.y, 15) << term->screenText();
        EXPECT_TRUE(shows(" Informacja "));
    });
    // The letter answers Tak without Enter.
    term->pushKey(charKeyCode('t'));
    then([&] {
        EXPECT_EQ(window->editor()->text(), "ola\r\nala\r\n");
        EXPECT_GE(term->find("Zamienic to?").y, 15) << term->screenText();  // asked again for the second
    });
    term->pushKey(kbEsc);  // Anuluj ends the whole replace
    then([&] {
        EXPECT_EQ(window->editor()->text(), "ola\r\nala\r\n");
        EXPECT_FALSE(shows("Zamienic to?"));
    });
    run();
}

TEST_F(MessagesTest, FileDialogAndDirectoryDialogSpeakPolish) {
    start();
    DirEntry directory{"src", true, 0, 0};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 1 are February 2024, and 13:05 is
    // shown as 1:05pm. With tm_isdst at -1, mktime finds out for itself whether summer time
    // applies. It reads the fields as local time, so the expected text does not depend on the time
    // zone.
    std::tm february{};
    february.tm_year = 124;
    february.tm_mon = 1;
    february.tm_mday = 9;
    february.tm_hour = 13;
    february.tm_min = 5;
    february.tm_isdst = -1;
    DirEntry file{"prog.kci", false, 120, std::mktime(&february)};
    directory.modified = file.modified;
    // A directory shows <Katalog> in the column where a file has its size.
    EXPECT_EQ(formatEntryInfo(directory, fileDialogTexts().info), " src          <Katalog> Lut  9, 2024   1:05pm");
    EXPECT_EQ(formatEntryInfo(file, fileDialogTexts().info), " prog.kci     120       Lut  9, 2024   1:05pm");
    term->pushEvent(Event::command(cmChangeDir));
    then([&] {
        EXPECT_TRUE(shows("Zmien katalog"));
        for (const char* text : {"Nazwa", "Drzewo", "OK", "Zmien ", "Odwroc", "Drives"})
            EXPECT_TRUE(shows(text)) << text;
        auto* d = dynamic_cast<ChDirDialog*>(shownDialog());
        ASSERT_NE(d, nullptr);
        // The tree's top entry keeps its English name.
        EXPECT_EQ(d->entries().front().name, "Drives");
    });
    run();
}

TEST_F(MessagesTest, OpenDialogRefusesADirectoryThatDoesNotExist) {
    start();
    term->pushKey(kbF3);
    // The directory part, nie/ma, does not exist, and this is reported before a file is opened.
    term->pushText("nie/ma/tego.kci");
    term->pushKey(kbEnter);
    then([&] {
        EXPECT_EQ(messageBoxText(), "Zla stacja lub katalog. OK");
        EXPECT_TRUE(shows(" Blad "));
    });
    run();
}

TEST_F(MessagesTest, ShellSaysHowToComeBack) {
    // COMSPEC names the shell to run; /bin/true ends at once, so the test needs no one to type
    // EXIT.
    ScopedEnv shell("COMSPEC", "/bin/true");
    start();
    term->pushEvent(Event::command(cmDosShell));
    // The hint goes to standard output and not to the in-memory terminal, so the capture has to
    // enclose run().
    testing::internal::CaptureStdout();
    run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Napisz EXIT, zeby powrocic do programu...\n");
    EXPECT_EQ(term->resumeCount(), 1);
}

// A shell that cannot be started is said as a compiler that cannot be; one
// that ends with a failure (its last command's) is not a fault of ours.
TEST_F(MessagesTest, AShellThatCannotStartIsSaid) {
    const std::pair<const char*, const char*> cases[] = {
        {"/no/such/shell", "Blad! OK"},
        {"/bin/false", ""},
    };
    // Both shells end without success, but only the one that could not be started may bring up a
    // box.
    for (const auto& [shell, box] : cases) {
        // Declared inside the loop, so the setting lasts for one case.
        ScopedEnv comspec("COMSPEC", shell);
        start();
        term->pushEvent(Event::command(cmDosShell));
        std::string shown;
        // Read while the script runs, since Enter then closes the box. Without a box the same
        // rectangle holds just the desktop's background, whose graphic characters count as blanks,
        // and the text is empty.
        then([&] { shown = messageBoxText(); });
        term->pushKey(kbEnter);
        testing::internal::CaptureStdout();
        run();
        // Ends the capture; the hint itself is checked in the test above.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(shown, box) << shell;
        app.reset();
    }
}

}  // namespace
