// Dialogs and their controls, and message boxes, driven through the demo.
#include <gtest/gtest.h>

#include <map>

#include "tests/tui/fixture.h"
#include "tui/controls/button.h"
#include "tui/controls/check_boxes.h"
#include "tui/controls/dialog.h"
#include "tui/controls/history.h"
#include "tui/controls/input_line.h"
#include "tui/controls/list_viewer.h"
#include "tui/controls/message_box.h"
#include "tui/controls/static_text.h"

using namespace tui;

namespace {

// Null when the desktop's current view is not a group. While a dialog runs it is that current
// view, so its own current view is the focused control.
View* focusedControl(const DemoRun& r) {
    auto* dialog = dynamic_cast<Group*>(r.app->desktop()->current());
    return dialog ? dialog->current() : nullptr;
}

// The dialog's data lie by position: 0 the name, 1 the option bits, 2 the index of the chosen
// colour, counted from 0. A wrong position or type throws, so a change in the demo's order of
// controls fails the test instead of giving a wrong value.
std::string nameOf(const DemoRun& r) { return std::get<std::string>(r.app->dialogData.at(0)); }
uint32_t optionsOf(const DemoRun& r) { return std::get<uint32_t>(r.app->dialogData.at(1)); }
uint32_t colourOf(const DemoRun& r) { return std::get<uint32_t>(r.app->dialogData.at(2)); }

}  // namespace

TEST(Dialog, TabAndShiftTabFollowInsertionOrder) {
    DemoRun r;
    std::vector<std::string> seen;
    // Runs when the script reaches it, not when it is queued, so each entry tells the focus after
    // the key before it. A null view fails every cast and is noted as "?".
    auto note = [&] {
        View* v = focusedControl(r);
        seen.push_back(dynamic_cast<InputLine*>(v)    ? "input"
                       : dynamic_cast<CheckBoxes*>(v) ? "checks"
                       : dynamic_cast<ListBox*>(v)    ? "list"
                       : dynamic_cast<Button*>(v)     ? static_cast<Button*>(v)->title()
                                                      : "?");
    };
    // Everything pushed here only queues up; r.run() plays it. That is why anything read from the
    // screen has to be read inside an action.
    r.term->pushKey(kbF2);
    r.term->pushAction(note);
    // Four Tabs go from the input line to Cancel and the fifth wraps round to the input line, from
    // where Shift-Tab wraps back to Cancel.
    for (int i = 0; i < 5; ++i) {
        r.term->pushKey(kbTab);
        r.term->pushAction(note);
    }
    r.term->pushKey(kbShiftTab);
    r.term->pushAction(note);
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "checks", "list", "O~K~", "Cancel", "input", "Cancel"}));
}

TEST(Dialog, LooksLikeAGreyDialogWithShadowAndGreenButtons) {
    DemoRun r;
    Point corner, ok;
    uint8_t frameAttr = 0, okAttr = 0, okHot = 0, shadowAttr = 0, inputAttr = 0;
    r.term->pushKey(kbF2);
    r.term->pushAction([&] {
        corner = r.at("\xC9\xCD");  // ╔═
        ok = r.at("OK");
        frameAttr = r.term->attrAt(corner.x, corner.y);
        // The cell left of the caption shows the button's plain face, and the one after the O is
        // the K, the hot letter of "O~K~".
        okAttr = r.term->attrAt(ok.x - 1, ok.y);
        okHot = r.term->attrAt(ok.x + 1, ok.y);
        // The dialog is 52 columns wide, so this is the first column to the right of its frame,
        // where the shadow falls.
        shadowAttr = r.term->attrAt(corner.x + 52, corner.y + 5);
        inputAttr = r.term->attrAt(corner.x + 4, corner.y + 3);
    });
    r.term->pushKey(kbEsc);
    r.run();
    // (80 - 52) / 2 = 14 columns from the left.
    EXPECT_EQ(corner, (Point{14, 4}));  // centred on the desktop
    EXPECT_EQ(frameAttr, 0x7F);
    EXPECT_EQ(okAttr, 0x2B);  // the default button
    EXPECT_EQ(okHot, 0x2E);
    EXPECT_EQ(shadowAttr, 0x08);
    EXPECT_EQ(inputAttr, 0x2F);  // the selected text of the focused line
}

TEST(Dialog, EnterPressesTheDefaultButtonWithTheTypedText) {
    DemoRun r;
    r.term->pushKey(kbF2);
    r.term->pushText("Ann");  // the selected initial text is replaced
    r.term->pushKey(kbEnter);
    r.run();
    EXPECT_EQ(r.app->dialogResult, cmOK);
    EXPECT_EQ(nameOf(r), "Ann");
    // Only the first box is ticked at the start, and accepting the dialog untouched gives that bit
    // back.
    EXPECT_EQ(optionsOf(r), 1u);
}

TEST(Dialog, EscCancelsAndLeavesTheDataAlone) {
    DemoRun r;
    r.term->pushKey(kbF2);
    // The typed text reaches dialogData only when the dialog is accepted, so after Esc the initial
    // name must still be there.
    r.term->pushText("changed");
    r.term->pushKey(kbEsc);
    r.run();
    EXPECT_EQ(r.app->dialogResult, cmCancel);
    EXPECT_EQ(nameOf(r), "World");
}

TEST(Dialog, AFocusedButtonTakesEnterAndModalLoopIgnoresOtherCommands) {
    DemoRun r;
    r.term->pushKey(kbF2);
    r.term->pushKeys({kbF4, kbF10, kbAltX});  // nothing of the program's inside the dialog
    r.term->pushKeys({kbShiftTab});           // on Cancel
    r.term->pushKey(kbEnter);
    r.run();
    EXPECT_EQ(r.app->dialogResult, cmCancel);
    // F4 would make a window in the main program. The count is taken after the dialog has closed,
    // so this also shows that the key was dropped and not kept for later.
    EXPECT_EQ(r.app->windowsMade, 0);
}

TEST(Dialog, HotLettersReachLabelledControlsAndCheckBoxesGiveBits) {
    DemoRun r;
    r.term->pushKey(kbF2);
    r.term->pushKey(kbAltU);            // Underline, from the input line
    r.term->pushKey(kbAltO);            // the label of the options
    r.term->pushKey(charKeyCode('i'));  // a plain hot letter in the focused cluster
    r.term->pushKey(kbUp);              // back to Bold...
    r.term->pushKey(charKeyCode(' '));  // ...and off
    r.term->pushKey(kbAltC);            // the colour list
    r.term->pushKeys({kbDown, kbDown, kbDown});
    r.term->pushKey(kbAltK);  // OK by its hot letter
    r.run();
    EXPECT_EQ(r.app->dialogResult, cmOK);
    // The bits start at 1 (Bold). Underline adds 4, Italic adds 2, and the blank on Bold takes 1
    // away: 1 + 4 + 2 - 1 = 6.
    EXPECT_EQ(optionsOf(r), 2u | 4u);
    EXPECT_EQ(colourOf(r), 3u);
}

TEST(Dialog, MouseClicksToggleBoxesAndPressButtons) {
    DemoRun r;
    r.term->pushKey(kbF2);
    // The position is looked up in an action because the dialog is not on the screen before F2 has
    // been taken. What an action pushes is played before the rest of the script, so each click is
    // done before the next lookup.
    r.term->pushAction([&] { r.term->pushClick(r.at("Italic")); });
    r.term->pushAction([&] { r.term->pushClick(r.at("Green")); });
    r.term->pushAction([&] { r.term->pushClick(r.at("OK")); });
    r.run();
    EXPECT_EQ(r.app->dialogResult, cmOK);
    EXPECT_EQ(optionsOf(r), 1u | 2u);
    EXPECT_EQ(colourOf(r), 2u);
}

TEST(Dialog, InputLineEditingKeysSelectionAndLimit) {
    DemoRun r;
    r.term->pushKey(kbF2);
    // Home also drops the selection the line opens with; with it still there, Del would take the
    // whole word and not just the W.
    r.term->pushKeys({kbHome, kbDel, kbEnd, kbBack});  // "World" -> "orl"
    r.term->pushKey(kbLeft, kbShift);                  // select "l"
    r.term->pushText("LD");                            // replaces it: "orLD"
    r.term->pushKey(kbHome);
    r.term->pushKey(kbRight, kbShift);
    r.term->pushKey(kbRight, kbShift);  // "or" selected
    r.term->pushKey(kbDel);             // "LD"
    r.term->pushPaste("pasted\nline");  // line ends never enter a line
    r.term->pushKey(kbEnter);
    r.run();
    EXPECT_EQ(nameOf(r), "pastedlineLD");  // Home left the cursor at the start
}

TEST(Dialog, InputLineStopsAtItsMaximumAndScrolls) {
    DemoRun r;
    bool leftArrow = false;
    r.term->pushKey(kbF2);
    r.term->pushText(std::string(50, 'x'));
    r.term->pushAction([&] {
        Point corner = r.at("\xC9\xCD");
        // A text longer than the field scrolls to keep the cursor in view, and the cell before the
        // text then shows ◄ for the part hidden on the left.
        leftArrow = r.term->cellAt(corner.x + 3, corner.y + 3).ch == 0x11;
    });
    r.term->pushKey(kbEnter);
    r.run();
    // The line takes 40 characters; the last 10 of the 50 are dropped and do not push out earlier
    // ones.
    EXPECT_EQ(nameOf(r), std::string(40, 'x'));
    EXPECT_TRUE(leftArrow);
}

TEST(Dialog, HistoryOffersEarlierEntriesNewestFirst) {
    DemoRun r;
    bool listShown = false;
    // Each accepted dialog leaves its name in the history, so the third one finds Beta above
    // Alpha.
    for (const char* name : {"Alpha", "Beta"}) {
        r.term->pushKey(kbF2);
        r.term->pushText(name);
        r.term->pushKey(kbEnter);
    }
    r.term->pushKey(kbF2);
    r.term->pushText("Gamma");
    r.term->pushKey(kbDown);  // opens the list (the typed text joins it)
    r.term->pushAction([&] {
        Point beta = r.at("Beta"), alpha = r.at("Alpha");
        listShown = beta.y >= 0 && alpha.y == beta.y + 1;
    });
    // The list opens on its first entry, so two Downs reach the third. This Enter only puts the
    // entry into the input line; the next one accepts the dialog.
    r.term->pushKeys({kbDown, kbDown, kbEnter});  // Gamma, Beta, Alpha
    r.term->pushKey(kbEnter);
    r.run();
    EXPECT_TRUE(listShown);
    EXPECT_EQ(nameOf(r), "Alpha");
    // Accepting Alpha again moves it from the end of the list to the front, as an entry is kept
    // only once.
    EXPECT_EQ(historyEntries(demo::nameHistory).front(), "Alpha");
}

TEST(Dialog, HistoryListCancelledByEscKeepsTheText) {
    DemoRun r;
    r.term->pushKey(kbF2);
    r.term->pushText("One");
    r.term->pushKey(kbEnter);
    r.term->pushKey(kbF2);
    r.term->pushText("Two");
    r.term->pushAction([&] { r.term->pushClick(r.at("\xDE\x19\xDD")); });  // the arrow
    // Esc must close the list alone. If it cancelled the dialog as well, the data would still hold
    // "One" from the first round.
    r.term->pushKey(kbEsc);
    r.term->pushKey(kbEnter);
    r.run();
    EXPECT_EQ(nameOf(r), "Two");
}

TEST(Dialog, HistoryListStaysOnASmallDesktop) {
    DemoRun r(30, 10);
    Rect list, area;
    r.term->pushKey(kbF2);
    r.term->pushKey(kbDown);
    r.term->pushAction([&] {
        // The open list is itself the desktop's current view, so its bounds count from the
        // desktop's corner, as area does.
        list = r.app->desktop()->current()->bounds();
        area = Rect({0, 0}, r.app->desktop()->size());
    });
    // One Esc for the list and one for the dialog under it.
    r.term->pushKeys({kbEsc, kbEsc});
    r.run();
    // An empty rectangle would pass the next check without any list having been shown.
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.intersection(area), list);
}

// ---- message boxes ----------------------------------------------------------

struct BoxRun {
    // The command the box was closed with.
    uint16_t result;
    // The whole screen as it was with the box open, before the caller's keys.
    std::string screen;
};

// Opens the demo's message box in a program of its own and plays the given keys into it. The
// callback is called before the program runs, so it may only queue input; what needs the screen
// goes into an action. The terminal and the demo it gets live until this function returns, so such
// an action may refer to them.
BoxRun runBox(std::function<void(MemoryTerminal&, DemoRun&)> keys) {
    DemoRun r;
    BoxRun out{};
    r.term->pushAction([&] { r.app->putEvent(Event::command(demo::cmShowMessage)); });
    // Lets the program take the command, and so open the box, before the next action looks at the
    // screen.
    r.term->pushKey(kbNoKey);
    r.term->pushAction([&] { out.screen = r.term->screenText(); });
    keys(*r.term, r);
    r.run();
    out.result = r.app->messageResult;
    return out;
}

TEST(MessageBox, ButtonsStandYesNoCancelAndReturnTheirCommands) {
    EXPECT_EQ(runBox([](MemoryTerminal& t, DemoRun&) { t.pushKey(kbEnter); }).result, cmYes);
    EXPECT_EQ(runBox([](MemoryTerminal& t, DemoRun&) { t.pushKeys({kbTab, kbEnter}); }).result, cmNo);
    EXPECT_EQ(runBox([](MemoryTerminal& t, DemoRun&) { t.pushKey(kbAltN); }).result, cmNo);
    EXPECT_EQ(runBox([](MemoryTerminal& t, DemoRun&) { t.pushKey(kbEsc); }).result, cmCancel);
    EXPECT_EQ(runBox([](MemoryTerminal& t, DemoRun& r) { t.pushAction([&] { t.pushClick(r.at("Cancel")); }); }).result,
              cmCancel);
    BoxRun shown = runBox([](MemoryTerminal& t, DemoRun&) { t.pushKey(kbEsc); });
    size_t yes = shown.screen.find("Yes"), no = shown.screen.find("No"), cancel = shown.screen.find("Cancel");
    // The screen text runs row by row, so within the button row a smaller offset stands further to
    // the left.
    EXPECT_TRUE(yes < no && no < cancel);
    EXPECT_NE(shown.screen.find(" Confirm "), std::string::npos);
}

TEST(MessageBox, IsFortyByNineCentredWithWrappedCentredText) {
    DemoRun r;
    Point corner, bottom, first, second;
    r.term->pushAction([&] { r.app->putEvent(Event::command(demo::cmShowMessage)); });
    r.term->pushKey(kbNoKey);
    r.term->pushAction([&] {
        corner = r.at("\xC9\xCD");
        bottom = r.at("\xC8\xCD");
        first = r.at("Save the changes?");
        second = r.at("Second line.");
    });
    r.term->pushKey(kbEsc);
    r.run();
    // (80 - 40) / 2 = 20 columns. The desktop has 23 rows below the menu bar, so the top is (23 -
    // 9) / 2 + 1 = 8, and nine rows from there end on row 16.
    EXPECT_EQ(corner, (Point{20, 8}));
    EXPECT_EQ(bottom, (Point{20, 16}));
    EXPECT_EQ(first.y + 1, second.y);  // CR LF broke the line
    // The text area starts 3 columns inside the box and is 35 wide. The line has 17 characters,
    // which leaves 9 blanks before it: column 32.
    EXPECT_EQ(first.x, 20 + 3 + (35 - 17) / 2);
}

TEST(MessageBox, TitlesAndCaptionsAreSettable) {
    // The texts are shared by the whole process, so they are put back before the checks; otherwise
    // later tests would look for English captions in vain.
    MessageBoxTexts saved = messageBoxTexts();
    messageBoxTexts().titles[mfConfirmation] = "Potwierdz";
    // In the order Yes, No, OK, Cancel, so T is now the hot letter of Yes.
    messageBoxTexts().buttons = {"~T~ak", "~N~ie", "O~K~", "Anuluj"};
    BoxRun shown = runBox([](MemoryTerminal& t, DemoRun&) { t.pushKey(charKeyCode('t')); });
    messageBoxTexts() = saved;
    EXPECT_NE(shown.screen.find(" Potwierdz "), std::string::npos);
    EXPECT_NE(shown.screen.find("Tak"), std::string::npos);
    EXPECT_NE(shown.screen.find("Anuluj"), std::string::npos);
    EXPECT_EQ(shown.result, cmYes);  // the plain hot letter on the focused button's dialog
}

TEST(MessageBox, GivenRectangleIsClampedOntoTheDesktop) {
    DemoRun r;
    uint16_t result = 0;
    Point corner;
    r.term->pushAction([&] {
        // Queued before the box opens because messageBoxRect returns only once the box is closed;
        // its own loop plays these two.
        r.term->pushAction([&] { corner = r.at("\xC9\xCD"); });
        r.term->pushKey(kbEnter);
        result = messageBoxRect(Rect(70, 20, 110, 27), "Far away", mfError | mfOKButton);
    });
    r.run();
    EXPECT_EQ(result, cmOK);
    // The box keeps its size of 40 by 7 and is only moved: its right side from 110 back to 80, its
    // bottom from 27 up to 23. The 1 is the menu bar's row.
    EXPECT_EQ(corner, (Point{40, 1 + 23 - 7}));
}

// A box's frame on the screen, read from its corners.
struct BoxFrame {
    // The cells of the frame itself, in screen coordinates; what the box holds lies strictly
    // between them.
    int left, top, right, bottom;
    // Whether width cells from at on lie inside, touching no side. With right = 59, a word of 3
    // fits at column 56 (cells 56 to 58) but not at 57, where it would cover the frame.
    bool holds(Point at, int width) const {
        return at.x > left && at.x + width <= right && at.y > top && at.y < bottom;
    }
};

BoxFrame frameOnScreen(const MemoryTerminal& t) {
    Point top = t.find("\xC9\xCD"), bottom = t.find("\xC8\xCD");
    // The search for ╗ starts at the left corner's column, so nothing further left on that row can
    // be taken for it.
    return {top.x, top.y, int(t.rowText(top.y).find('\xBB', top.x)), bottom.y};
}

// A long path, as a message about a file deep down would carry it: on every
// screen, and after a resize while it is shown, the question and all buttons
// stand inside the frame, and each row ends at the right side.
TEST(MessageBox, KeepsItsQuestionAndButtonsInsideItsFrameAtEverySize) {
    const std::string path =
        "/home/uzytkownik/projekty/kolcan/przyklady/bardzo/gleboko/zagniezdzone/katalogi/PROGRAM.KCI";
    const std::string text = "Plik " + path + " zostal zmieniony na dysku. Zapisac mimo to?";
    struct Case {
        Point shownAt, resizedTo;
    };
    const Case cases[] = {
        {{80, 25}, {80, 25}},
        {{40, 12}, {40, 12}},
        {{30, 8}, {30, 8}},
        {{80, 25}, {30, 8}},
    };
    for (const Case& c : cases) {
        DemoRun r(c.shownAt.x, c.shownAt.y);
        BoxFrame frame{};
        std::map<std::string, Point> seen;
        uint16_t result = 0;
        r.term->pushAction([&] {
            // Queued before the box opens, the resize is taken by the box's own loop and so meets
            // a box already on the screen.
            if (!(c.resizedTo == c.shownAt)) r.term->pushResize(c.resizedTo.x, c.resizedTo.y);
            r.term->pushAction([&] {
                frame = frameOnScreen(*r.term);
                // "to?" ends the question. On a small screen the long path may be cut, but the end
                // of the text and the buttons must stay.
                for (const char* shown : {"Plik", "to?", "Yes", "No", "Cancel"}) seen[shown] = r.at(shown);
                // A text or button running too far would overwrite the ║ at the right side.
                for (int y = frame.top + 1; y < frame.bottom; ++y)
                    EXPECT_EQ(r.row(y)[frame.right], '\xBA') << c.resizedTo.x << " row " << y << "\n"
                                                             << r.term->screenText();
            });
            r.term->pushKey(kbEnter);
            result = messageBox(text, mfInformation | mfYesNoCancel);
        });
        r.run();
        int width = c.resizedTo.x;
        EXPECT_EQ(result, cmYes) << width;
        EXPECT_TRUE(frame.holds(seen["to?"], 3)) << width;
        EXPECT_TRUE(frame.holds(seen["Yes"], 3)) << width;
        EXPECT_TRUE(frame.holds(seen["No"], 2)) << width;
        EXPECT_TRUE(frame.holds(seen["Cancel"], 6)) << width;
        // Only the first case ends at 80 columns. There the start of the text must show too, and
        // the box may grow in height but not beyond its usual 40 columns.
        if (width == 80) {
            EXPECT_TRUE(frame.holds(seen["Plik"], 4));  // room for all of it: the box grew
            EXPECT_EQ(frame.right - frame.left + 1, 40);
        }
    }
}

// Asked for, No is the default: Enter keeps what a question would replace.
TEST(MessageBox, NoCanBeTheDefaultButton) {
    struct Case {
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    const Case cases[] = {
        {{kbEnter}, cmNo},
        {{kbShiftTab, kbEnter}, cmYes},
        {{kbAltY}, cmYes},
        {{kbEsc}, cmCancel},
    };
    for (const Case& c : cases) {
        DemoRun r;
        uint16_t result = 0;
        r.term->pushAction([&] {
            for (uint16_t key : c.keys) r.term->pushKey(key);
            // The box has no Cancel button, yet Esc still returns cmCancel. After Shift-Tab, Enter
            // presses the focused Yes and no longer the default No.
            result = messageBox("Replace it?", mfWarning | mfYesButton | mfNoButton | mfNoDefault);
        });
        r.run();
        EXPECT_EQ(result, c.result) << c.keys[0];
    }
}

// A button its dialog cuts so that its caption cannot show is neither drawn
// as a stub nor reached by Tab; it comes back when the screen grows.
TEST(Dialog, AButtonThatCannotShowItsCaptionIsHiddenAndSkipped) {
    DemoRun r(40, 12);
    std::vector<std::string> focused;
    // Both start with the value that fails, so the test cannot pass if the actions are not
    // reached.
    bool stubShown = true, backAfterGrowing = false;
    auto* dialog = new Dialog(Rect(0, 0, 50, 10), "Cut");
    dialog->insert(new Button(Rect(3, 3, 14, 5), "~F~irst", cmOK, bfDefault));
    // On the 40 column screen only columns 36 to 39 of this button could show, too few for
    // "Second". The pointer is used only by an action that runs while the dialog is open.
    auto* cut = new Button(Rect(36, 3, 47, 5), "~S~econd", cmNo);
    dialog->insert(cut);
    dialog->selectNext(false);
    r.term->pushAction([&] {
        r.term->pushAction([&] {
            // the face's row (the desktop starts on screen row 1) in the dialog's own colour
            stubShown = r.term->attrAt(37, 4) != r.term->attrAt(34, 4) || r.row(4)[38] != ' ';
            for (int i = 0; i < 3; ++i) {
                // With the cut button skipped, First is the only stop, so each Tab comes back to
                // it.
                r.term->pushKey(kbTab);
                r.term->pushAction([&] { focused.push_back(static_cast<Button*>(dialog->current())->title()); });
            }
            // At 80 columns the dialog's full width of 50 fits again, and with it the whole
            // button.
            r.term->pushResize(80, 25);
            r.term->pushAction([&] { backAfterGrowing = r.shows("Second") && cut->getState(sfVisible); });
            r.term->pushKey(kbEsc);
        });
        r.app->executeDialog(dialog);
    });
    r.run();
    EXPECT_FALSE(stubShown) << r.term->screenText();
    EXPECT_EQ(focused, (std::vector<std::string>{"~F~irst", "~F~irst", "~F~irst"}));
    EXPECT_TRUE(backAfterGrowing);
}

TEST(Dialog, ListScrollsByWheelAndByHeldScrollBarArrowAndDoubleClickSelects) {
    DemoRun r;
    int afterWheel = -1, afterHold = -1;
    bool announced = false;
    // Looks the list up anew at each call, as the dialog holding it is not there until F2 has been
    // taken.
    auto list = [&]() -> ListBox* {
        auto* d = dynamic_cast<Group*>(r.app->desktop()->current());
        for (View* v : d->subviews())
            if (auto* l = dynamic_cast<ListBox*>(v)) return l;
        return nullptr;
    };
    r.term->pushKey(kbF2);
    r.term->pushAction([&] { r.term->pushWheel(r.at("Black"), 1); });
    r.term->pushAction([&] { afterWheel = list()->focused(); });
    r.term->pushAction([&] {
        // Item 3 is focused now but the list has not scrolled, so Black still marks its top row,
        // from which the arrow's place is counted.
        Point down = r.at("Black");
        down.x += 12;  // the scroll bar's column
        down.y += 5;   // its down arrow
        r.term->pushMouse(evMouseDown, down);
        // 530 in all. The check below asks for only two repeats, so it does not hang on the exact
        // timing.
        r.term->pushWait(350 + 60 * 3);  // held still: repeats
        r.term->pushMouse(evMouseUp, down);
    });
    r.term->pushAction([&] { afterHold = list()->focused(); });
    r.term->pushAction([&] {
        // A double click on an item announces it to the dialog.
        struct Listener : View {
            // An empty rectangle keeps the listener out of the picture and the mouse's way; the
            // mask lets broadcasts through to it.
            explicit Listener(bool* flag) : View(Rect(0, 0, 0, 0)), flag_(flag) { eventMask = evBroadcast; }
            void handleEvent(Event& e) override {
                // Only takes note; the event is left as it is for the other views.
                if (e.what == evBroadcast && e.message.command == cmListItemSelected) *flag_ = true;
            }
            bool* flag_;
        };
        // The broadcast goes to the views of the list's owner, so the listener has to be inserted
        // there.
        list()->owner()->insert(new Listener(&announced));
        // Sets the two clicks apart in time from the press on the scroll bar; they themselves
        // follow each other at once and so count as a double click.
        r.term->pushWait(500);
        r.term->pushClick(r.at("Cyan"));
        r.term->pushClick(r.at("Cyan"));
    });
    r.term->pushKey(kbEnter);
    r.run();
    EXPECT_EQ(afterWheel, 3);
    // The wheel step left item 3 focused; one press and two repeats add 3, which makes 6.
    EXPECT_GE(afterHold, 3 + 3);  // the press and at least two repeats
    EXPECT_TRUE(announced);
    EXPECT_EQ(colourOf(r), 3u);  // Cyan
}

TEST(History, ListsAreKeptPerNumberNewestFirstWithoutDuplicates) {
    // The lists belong to the process and not to a program run, so entries of earlier tests would
    // still be here.
    historyClear();
    historyAdd(1, "a");
    historyAdd(2, "b");
    historyAdd(1, "c");
    historyAdd(1, "a");
    historyAdd(1, "");
    // List 1 goes from a to c, a; adding a again moves it to the front, and the empty string is
    // not taken.
    EXPECT_EQ(historyEntries(1), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(historyEntries(2), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(historyEntries(3).empty());
    historyClear();
}

TEST(StaticText, WrapsAtBlanksBreaksAtLineEndsAndCutsLongWords) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // "Save the" has 8 characters and the next word would make it 17, so the line breaks at the
    // blank, which is dropped; blanks inside a line stay. CR LF counts as one line end, a lone CR
    // or LF as one too. A text of just a line end gives a single empty line, and a width of 0
    // gives no lines at all.
    const Case cases[] = {
        {"Save the changes?", 10, {"Save the", "changes?"}},
        {"one\r\ntwo\nthree\rfour", 20, {"one", "two", "three", "four"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a  b", 10, {"a  b"}},
        {"\r\n", 10, {""}},
        {"x", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width), c.lines) << c.text;
}
