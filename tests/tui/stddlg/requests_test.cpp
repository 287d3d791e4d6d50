// The editor's requests answered by the standard dialogs.
#include "tests/tui/textedit/editor_fixture.h"
#include "tui/controls/message_box.h"
#include "tui/stddlg/find_dialogs.h"
#include "tui/stddlg/standard_requests.h"

namespace tui {
namespace {

using EditorView = EditorAppTest;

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
    EXPECT_EQ(lastSearch().options, searchCaseSensitive | searchWholeWords | searchPromptOnReplace);
    EXPECT_EQ(historyEntries(findHistory), std::vector<std::string>{"ala"});
}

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
    EXPECT_EQ(w->editor()->text(), "1 two 1");
    EXPECT_EQ(lastSearch().replaceWith, "1");
}

TEST_F(EditorView, ReplacePromptBoxMovesDownWhenTheOccurrenceIsNearTheTop) {
    Rect desktop(0, 1, 80, 24);
    EXPECT_EQ(replacePromptBounds(desktop, {10, 20}), Rect(20, 1, 60, 8));
    EXPECT_EQ(replacePromptBounds(desktop, {10, 10}), Rect(20, 1, 60, 8));
    EXPECT_EQ(replacePromptBounds(desktop, {10, 9}), Rect(20, 14, 60, 21));
    EXPECT_EQ(replacePromptBounds(desktop, {10, 2}), Rect(20, 14, 60, 21));
    // a short desktop (40x12): under the occurrence's row, not over it
    EXPECT_EQ(replacePromptBounds(Rect(0, 1, 40, 11), {10, 2}), Rect(0, 2, 40, 9));
    EXPECT_EQ(editorMessage(edSaveModify, "/a/b.kci"), "/a/b.kci has been modified. Save?");
    EXPECT_EQ(editorMessage(edReadError, "100%s"), "Error reading file 100%s.");
}

// Save as onto another file through the real dialogs: a warning whose
// default, Nie, keeps the file.
TEST_F(EditorView, TheReplaceQuestionIsAWarningAnsweredNoByEnter) {
    setEditorDialog(standardEditorDialog);
    writeFile(path("mine.kci"), "mine");
    writeFile(path("theirs.kci"), "theirs");
    EditorWindow* w = open("mine.kci");
    w->editor()->setText("edited");
    term->pushEvent(Event::command(cmSaveAs));
    term->pushText("theirs.kci");
    term->pushKey(kbEnter);
    term->pushAction([&] {
        EXPECT_TRUE(term->contains(" Warning "));
        EXPECT_TRUE(term->contains("already exists. Replace it?")) << term->screenText();
        EXPECT_TRUE(term->contains("Yes") && term->contains("No"));
        EXPECT_FALSE(term->contains("Cancel"));
    });
    term->pushKey(kbEnter);
    run();
    EXPECT_EQ(readFile(path("theirs.kci")), "theirs");
    EXPECT_EQ(w->editor()->fileName(), path("mine.kci"));
}

// A long name keeps its end, and keeps less of it on a desktop too small
// for the whole message, so the question still shows.
TEST_F(EditorView, ALongNameInAMessageIsCutToTheDesktop) {
    const std::string name = "/" + std::string(150, 'd') + "/program.kci";
    const std::string question = " already exists. Replace it?";
    struct Case {
        Point screen;
        bool nameKeepsOneHundred;
    };
    for (const Case c : {Case{{80, 25}, true}, Case{{40, 12}, true}, Case{{30, 8}, false}}) {
        term->pushResize(c.screen.x, c.screen.y);
        run();
        std::string message = editorMessage(edReplaceFile, name);
        EXPECT_TRUE(messageFits(message)) << c.screen.x << ": " << message;
        EXPECT_TRUE(message.starts_with("...") && message.ends_with("program.kci" + question)) << message;
        EXPECT_EQ(message.size() == messageNameLength + question.size(), c.nameKeepsOneHundred) << c.screen.x;
    }
}

}  // namespace
}  // namespace tui
