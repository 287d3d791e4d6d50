/*
 * Drives editor windows through a scripted terminal: keys, pasted text, mouse events, resizes and
 * commands are queued, and run() works through them. Actions queued in between run at their place
 * in the queue and see the state of that moment, while checks after run() see the final one.
 * Replies to the editor's questions are laid down beforehand in answers and searchAnswer, and the
 * questions asked are read back from requests. Text starts at screen column 1, row 2, so screen
 * positions are text positions less the scroll offset plus that origin.
 */
#include "tests/tui/textedit/editor_fixture.h"

namespace tui {
namespace {

using EditorView = EditorAppTest;

TEST_F(EditorView, TypingSelectingAndUndoOnTheScreen) {
    EditorWindow* w = open("");
    ASSERT_NE(w, nullptr);
    term->pushText("Hello");
    term->pushKey(kbEnter);
    term->pushText("World");
    term->pushKey(kbHome);
    term->pushKey(kbEnd, kbShift);
    term->pushAction([&] {
        EXPECT_EQ(w->editor()->model().selectedText(), "World");
        EXPECT_NE(term->attrAt(1, 3), term->attrAt(1, 2));  // the selection stands out
        EXPECT_EQ(term->attrAt(1, 3), term->attrAt(5, 3));
        EXPECT_TRUE(View::commandEnabled(cmCut));
        EXPECT_TRUE(View::commandEnabled(cmUndo));
    });
    // Z replaces the selected "World". One undo takes back both the removal and the insertion but
    // not the typing before them, so the text stays modified.
    term->pushText("Z");
    term->pushKey(kbAltBack);
    run();
    EXPECT_EQ(w->editor()->text(), "Hello\r\nWorld");
    EXPECT_TRUE(w->editor()->modified());
    EXPECT_EQ(term->rowText(2).substr(1, 5), "Hello");
    EXPECT_EQ(term->rowText(3).substr(1, 5), "World");
    EXPECT_NE(term->rowText(1).find(" Untitled "), std::string::npos);
    // the indicator: modified mark, then line:column
    std::string bottom = term->rowText(23);
    EXPECT_EQ(bottom[2], '\x0F');
    // The indicator counts from 1: behind the five letters of the second line it shows 2:6, while
    // the screen cursor is at column 1 + 5, row 2 + 1.
    EXPECT_NE(bottom.find(" 2:6 "), std::string::npos);
    EXPECT_EQ(term->cursor(), (Point{6, 3}));
}

TEST_F(EditorView, PagesTextEndsAndOverwriteCursor) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    writeFile(path("long.txt"), text);
    EditorWindow* w = open(path("long.txt"));
    ASSERT_NE(w, nullptr);
    int rows = w->editor()->size().y;
    term->pushKey(kbPgDn);
    term->pushAction([&] {
        // A page is one line less than the height of the view, so the former bottom line becomes
        // the new top line.
        EXPECT_EQ(w->editor()->model().cursorLine(), static_cast<std::size_t>(rows - 1));
        EXPECT_EQ(w->editor()->delta().y, rows - 1);
    });
    term->pushKey(kbCtrlPgDn);
    term->pushAction([&] {
        EXPECT_EQ(w->editor()->model().cursor(), text.size());
        EXPECT_TRUE(term->contains("line 100"));
        EXPECT_FALSE(term->contains("line 1 "));
        EXPECT_EQ(term->cursorShape(), CursorShape::underline);
    });
    term->pushKey(kbCtrlPgUp);
    term->pushKey(kbIns);
    run();
    EXPECT_EQ(w->editor()->model().cursor(), 0u);
    EXPECT_TRUE(term->contains("line 1 "));
    // Ins switches to overwriting, which shows in the cursor's shape but does not count as a
    // change of the text.
    EXPECT_EQ(term->cursorShape(), CursorShape::block);
    EXPECT_FALSE(w->editor()->modified());
}

TEST_F(EditorView, PastedTextGetsCrLfAndLongLinesScrollSideways) {
    EditorWindow* w = open("");
    term->pushPaste("one\ntwo\r\n");
    term->pushText(std::string(100, 'x') + "END");
    run();
    EXPECT_EQ(w->editor()->text(), "one\r\ntwo\r\n" + std::string(100, 'x') + "END");
    EXPECT_GT(w->editor()->delta().x, 0);
    // The third line is on row 4. Its 103 characters are wider than the view, so only a view
    // scrolled sideways can show the end.
    EXPECT_NE(term->rowText(4).find("xEND"), std::string::npos);
    EXPECT_EQ(term->cursor().x, w->editor()->model().cursorColumn() - w->editor()->delta().x + 1);
}

TEST_F(EditorView, MouseClickDragDoubleClickAndWheel) {
    std::string text = "alpha beta gamma\r\n";
    // The filler gives the wheel and the scroll bar lines to move through.
    for (int i = 0; i < 60; ++i) text += "filler\r\n";
    writeFile(path("m.txt"), text);
    EditorWindow* w = open(path("m.txt"));
    ASSERT_NE(w, nullptr);
    Editor* e = w->editor();
    // text starts at screen column 1, row 2
    term->pushClick({8, 2});
    term->pushAction([&] { EXPECT_EQ(e->model().cursor(), 7u); });
    // The drag runs from offset 6 to offset 10 and leaves out the character at 10, the blank after
    // "beta".
    term->pushDrag({7, 2}, {11, 2});
    term->pushAction([&] { EXPECT_EQ(e->model().selectedText(), "beta"); });
    // The last argument makes this press a double click; column 14 is offset 13, inside "gamma",
    // which starts at 11.
    term->pushMouse(evMouseDown, {14, 2}, mbLeftButton, true);
    term->pushMouse(evMouseUp, {14, 2}, mbLeftButton);
    term->pushAction([&] { EXPECT_EQ(e->model().selectedText(), "gamma"); });
    // One wheel step scrolls three lines and a click on the bar's arrow one, hence 3 and then 4.
    term->pushWheel({10, 10}, 1);
    term->pushAction([&] { EXPECT_EQ(e->delta().y, 3); });
    term->pushClick({79, 22});  // the vertical scroll bar's down arrow
    run();
    EXPECT_EQ(e->delta().y, 4);
    EXPECT_EQ(e->model().selectedText(), "gamma");  // the wheel and the bar only scroll
}

TEST_F(EditorView, AResizeKeepsAWheelScrolledTopLineAndAShownCursorInSight) {
    EditorWindow* w = open("");
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line\r\n";
    w->editor()->setText(text);
    Editor* e = w->editor();
    term->pushWheel({10, 10}, 1);
    term->pushWheel({10, 10}, 1);
    term->pushResize(60, 15);
    term->pushAction([&] { EXPECT_EQ(e->delta().y, 6); });
    term->pushResize(80, 25);
    term->pushAction([&] {
        EXPECT_EQ(e->delta().y, 6);
        // back at the cursor: a shrink keeps it on the screen
        e->model().moveLines(18, false);
    });
    term->pushKey(kbDown);
    term->pushResize(80, 12);
    run();
    int line = static_cast<int>(e->model().cursorLine());
    EXPECT_GE(line, e->delta().y);
    EXPECT_LT(line, e->delta().y + e->size().y);
}

// At its smallest size a window's indicator and scroll bars stop short of
// the frame's corners: the resize corner stays where the mouse grabs it.
TEST_F(EditorView, TheSmallestWindowKeepsItsResizeCorner) {
    EditorWindow* w = open("");
    // The desktop starts on screen row 1, so this window of 16 columns and 6 rows has its lower
    // right corner at column 15, row 6.
    w->locate(Rect(0, 0, 16, 6));
    term->pushKey(kbNoKey);
    run();
    EXPECT_EQ(term->rowText(6).substr(14, 2), "\xC4\xD9");  // ─┘
    EXPECT_EQ(term->rowText(5)[15], '\x1F');                // the bar's down arrow
}

TEST_F(EditorView, ClipboardBetweenTwoEditorsAndCommandsFollowTheFocus) {
    openClipboard();
    EditorWindow* first = open("");
    first->editor()->setText("copy me\r\n");
    EditorWindow* second = open("");
    // The window opened last has the focus, so the first one is selected again before the keys are
    // handled.
    app->desktop()->selectWindow(first);
    // Shift+End stops before the line break, so the copy holds no CR LF and the two pastes below
    // join on one line.
    term->pushKey(kbEnd, kbShift);
    term->pushAction([&] {
        EXPECT_TRUE(View::commandEnabled(cmCopy));
        EXPECT_FALSE(View::commandEnabled(cmPaste));  // the clipboard is empty
    });
    term->pushKey(kbCtrlIns);
    term->pushAction([&] {
        EXPECT_TRUE(View::commandEnabled(cmPaste));
        EXPECT_TRUE(View::commandEnabled(cmFind));
        app->desktop()->selectWindow(second);
    });
    // The commands are checked in an action of their own, queued after the one that switches
    // windows, so the application can update them in between.
    term->pushAction([&] {
        EXPECT_FALSE(View::commandEnabled(cmCopy));  // nothing selected here
        EXPECT_TRUE(View::commandEnabled(cmPaste));
        EXPECT_TRUE(View::commandEnabled(cmSave));
    });
    term->pushEvent(Event::command(cmPaste));
    term->pushKey(kbShiftIns);
    term->pushAction([&] {
        // a window without an editor takes the focus: no editing command applies
        auto* plain = new Window(Rect(5, 5, 30, 12), "Plain");
        app->insertWindow(plain);
    });
    term->pushAction([&] {
        for (uint16_t c : {cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmFind, cmReplace, cmSearchAgain, cmSave, cmSaveAs})
            EXPECT_FALSE(View::commandEnabled(c)) << c;
    });
    run();
    EXPECT_EQ(second->editor()->text(), "copy mecopy me");
    EXPECT_EQ(clipboard()->text(), "copy me");
    EXPECT_EQ(first->editor()->text(), "copy me\r\n");
}

TEST_F(EditorView, CutAndClearNeedASelection) {
    openClipboard();
    EditorWindow* w = open("");
    w->editor()->setText("one two");
    // Selects "one " with its blank, and the cut leaves "two". The paste at the end gives "twoone
    // ", and Ctrl+Del removes the last blank without touching the clipboard, which still holds
    // "one ".
    term->pushKey(kbCtrlRight, kbShift);
    term->pushKey(kbShiftDel);
    term->pushKey(kbEnd);
    term->pushKey(kbShiftIns);
    term->pushKey(kbLeft, kbShift);
    term->pushKey(kbCtrlDel);
    run();
    EXPECT_EQ(w->editor()->text(), "twoone");
    EXPECT_EQ(clipboard()->text(), "one ");
    EXPECT_FALSE(View::commandEnabled(cmCut));
    EXPECT_TRUE(requests.empty());
}

TEST_F(EditorView, PasteOrTypingPastTheLimitAsksRequestZeroAndChangesNothing) {
    openClipboard();
    clipboard()->setText("twelve bytes");
    EditorWindow* w = open("");
    w->editor()->setText(std::string(maxTextSize - 5, 'x'));
    // Five bytes are free: the paste of twelve is refused, "abcde" fits exactly and "f" is refused
    // again, which makes two requests. The typed text comes first because setText leaves the
    // cursor at the start.
    term->pushKey(kbShiftIns);
    term->pushText("abcde");
    term->pushText("f");
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edOutOfMemory, edOutOfMemory}));
    EXPECT_EQ(w->editor()->text().size(), maxTextSize);
    EXPECT_EQ(w->editor()->text().substr(0, 5), "abcde");
}

TEST_F(EditorView, FindSearchAgainAndNotFound) {
    EditorWindow* w = open("");
    w->editor()->setText("cat concat cat");
    searchAnswer = {"cat", "", searchWholeWords};
    // Whole words rule out the "cat" inside "concat", so the matches are at 0 and 11. Searching
    // again reuses the first answer without asking, and when nothing is left the last match stays
    // selected.
    term->pushEvent(Event::command(cmFind));
    term->pushAction([&] { EXPECT_EQ(w->editor()->model().selectionStart(), 0u); });
    term->pushEvent(Event::command(cmSearchAgain));
    term->pushAction([&] { EXPECT_EQ(w->editor()->model().selectionStart(), 11u); });
    term->pushEvent(Event::command(cmSearchAgain));
    run();
    EXPECT_EQ(requestCodes(), (std::vector<int>{edFind, edSearchFailed}));
    EXPECT_EQ(w->editor()->model().selectionStart(), 11u);
}

TEST_F(EditorView, ReplaceWithPromptAsksForEachOccurrenceWithItsScreenPosition) {
    EditorWindow* w = open("");
    w->editor()->setText("x a\r\na a\r\n");
    searchAnswer = {"a", "b", searchPromptOnReplace | searchReplaceAll};
    // The replies are used in order: the first and third "a" are replaced and the second is left.
    answers[edReplacePrompt] = {cmYes, cmNo, cmYes};
    term->pushEvent(Event::command(cmReplace));
    run();
    EXPECT_EQ(w->editor()->text(), "x b\r\na b\r\n");
    EXPECT_EQ(requestCodes(), (std::vector<int>{edReplace, edReplacePrompt, edReplacePrompt, edReplacePrompt}));
    // the cursor stands after each occurrence: screen column 1 + text column
    EXPECT_EQ(requests[1].cursor, (Point{4, 2}));
    EXPECT_EQ(requests[2].cursor, (Point{2, 3}));
    EXPECT_EQ(requests[3].cursor, (Point{4, 3}));
}

TEST_F(EditorView, CancelOnThePromptStopsTheWholeReplace) {
    EditorWindow* w = open("");
    w->editor()->setText("a a a");
    searchAnswer = {"a", "b", searchPromptOnReplace | searchReplaceAll};
    // The replacement already accepted stays; the cancel leaves the second and third "a" alone,
    // and no third prompt follows.
    answers[edReplacePrompt] = {cmYes, cmCancel};
    term->pushEvent(Event::command(cmReplace));
    run();
    EXPECT_EQ(w->editor()->text(), "b a a");
    EXPECT_EQ(requestCodes().size(), 3u);
}

TEST_F(EditorView, ReplaceAllContinuesAfterTheInsertedText) {
    EditorWindow* w = open("");
    w->editor()->setText("A-A-a");
    // The flags do not ask for matching case, so "A" is found too. The inserted "AA" would match
    // again, and searching inside it would not end.
    searchAnswer = {"a", "AA", searchReplaceAll};
    term->pushEvent(Event::command(cmReplace));
    term->pushAction([&] { EXPECT_EQ(w->editor()->text(), "AA-AA-AA"); });
    // without replace all only the next one; search again repeats the replace
    term->pushAction([&] {
        w->editor()->setText("a a a");
        searchAnswer = {"a", "b", 0};
    });
    term->pushEvent(Event::command(cmReplace));
    term->pushEvent(Event::command(cmSearchAgain));
    run();
    EXPECT_EQ(w->editor()->text(), "b b a");
    EXPECT_EQ(requestCodes(), (std::vector<int>{edReplace, edReplace}));
}

}  // namespace
}  // namespace tui
