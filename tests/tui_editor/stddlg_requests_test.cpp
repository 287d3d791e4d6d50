// The editor's requests answered by the standard dialogs.
#include "tests/tui_editor/editor_fixture.h"
#include "tui/stddlg/find_dialogs.h"
#include "tui/stddlg/standard_requests.h"

namespace tui {
namespace {

using EditorView = EditorAppTest;

// Everything is queued before run(), so the action checks the dialog's texts while it is open and
// the keys after it fill it in. Case rules out "Ala" at 0 and "ALA" at 14, whole words rules out
// "alarm" at 4, which leaves the match at 10.
TEST_F(EditorView, FindWithBothOptionsThroughTheFindDialog) {
    setEditorDialog(standardEditorDialog);
    EditorWindow* w = open("");
    w->editor()->setText("Ala alarm ala ALA");
    term->pushEvent(Event::command(cmFind));
    term->pushAction([&] {
        for (const char* text : {" Find ", "Text to find", "Case sensitive", "Whole words only", "Cancel"})
            EXPECT_TRUE(term->contains(text)) << text;
    });
    term->pushText("ala");
    term->pushKey(kbTab);    // to the check boxes
    term->pushKey(kbSpace);  // case sensitive
    term->pushKey(kbDown);
    term->pushKey(kbSpace);  // whole words only
    term->pushKey(kbEnter);
    run();
    EXPECT_EQ(w->editor()->model().selectionStart(), 10u);
    // The prompt flag is expected although no key here touches it: a search from the Find dialog
    // keeps it on.
    EXPECT_EQ(lastSearch().options, searchCaseSensitive | searchWholeWords | searchPromptOnReplace);
    EXPECT_EQ(historyEntries(findHistory), std::vector<std::string>{"ala"});
}

// Drives the Replace dialog from the keyboard, then checks both the changed text and the
// remembered replacement.
TEST_F(EditorView, ReplaceDialogTextsAndItsData) {
    setEditorDialog(standardEditorDialog);
    EditorWindow* w = open("");
    w->editor()->setText("one two one");
    term->pushEvent(Event::command(cmReplace));
    term->pushAction([&] {
        for (const char* text : {" Replace ", "Text to find", "New text", "Case sensitive", "Whole words only",
                                 "Prompt on replace", "Replace all", "OK", "Cancel"})
            EXPECT_TRUE(term->contains(text)) << text;
        Point box = term->find(" Replace ");
        // With these numbers 7 / 2 rounds down to 3, so the title is expected on row 4.
        EXPECT_EQ(box.y, 1 + (23 - 16) / 2);  // centred on the desktop of rows 1 to 23
    });
    term->pushText("one");
    term->pushKey(kbTab);
    term->pushText("1");
    term->pushKey(kbTab);
    term->pushKey(kbDown);
    term->pushKey(kbSpace);  // whole words
    term->pushKey(kbDown);
    term->pushKey(kbSpace);  // prompt on replace: was on, now off
    term->pushKey(kbDown);
    term->pushKey(kbSpace);  // replace all
    term->pushKey(kbEnter);
    run();
    // With the prompt off and replace all on, both occurrences change without a further key being
    // queued.
    EXPECT_EQ(w->editor()->text(), "1 two 1");
    EXPECT_EQ(lastSearch().replaceWith, "1");
}

TEST_F(EditorView, ReplacePromptBoxMovesDownWhenTheOccurrenceIsNearTheTop) {
    // The box is 40 by 7 and centred across: (80 - 40) / 2 = 20. Rows 9 and 10 pin the switch
    // between its two places.
    Rect desktop(0, 1, 80, 24);
    EXPECT_EQ(replacePromptBounds(desktop, {10, 20}), Rect(20, 1, 60, 8));
    EXPECT_EQ(replacePromptBounds(desktop, {10, 10}), Rect(20, 1, 60, 8));
    EXPECT_EQ(replacePromptBounds(desktop, {10, 9}), Rect(20, 14, 60, 21));
    EXPECT_EQ(replacePromptBounds(desktop, {10, 2}), Rect(20, 14, 60, 21));
    // a short desktop (40x12): under the occurrence's row, not over it
    EXPECT_EQ(replacePromptBounds(Rect(0, 1, 40, 11), {10, 2}), Rect(0, 2, 40, 9));
    EXPECT_EQ(editorMessage(edSaveModify, "/a/b.kci"), "/a/b.kci has been modified. Save?");
    // A "%s" inside a file name must come out unchanged, not be taken as a placeholder.
    EXPECT_EQ(editorMessage(edReadError, "100%s"), "Error reading file 100%s.");
}

}  // namespace
}  // namespace tui
