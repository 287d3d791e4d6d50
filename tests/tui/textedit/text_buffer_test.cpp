/*
 * Drives TextBuffer through edits, line queries, the size limit and undo, comparing its text and
 * offsets after each stage. Ranges are given as a start and an exclusive end. Edits passed with
 * U::merge can join the change before them into one undo step, while a plain edit begins its own.
 */
#include "tui/textedit/text_buffer.h"

#include <gtest/gtest.h>

namespace tui {
namespace {

TEST(TextBuffer, EditsAcrossTheGapKeepTheText) {
    TextBuffer b;
    ASSERT_TRUE(b.assign("hello world"));
    ASSERT_TRUE(b.insert(5, ","));
    ASSERT_TRUE(b.erase(0, 1));
    ASSERT_TRUE(b.insert(0, "J"));
    // By now the text is "Jello, world", so 7 to 12 covers exactly "world".
    ASSERT_TRUE(b.replace(7, 12, "there"));
    EXPECT_EQ(b.text(), "Jello, there");
    EXPECT_EQ(b.text(2, 5), "llo");
    EXPECT_EQ(b.at(6), ' ');
}

TEST(TextBuffer, LinesBreakAtCrLfAndLoneLfButNotLoneCr) {
    TextBuffer b;
    // Offsets: CR LF at 2 and 3, the lone LF at 6, the lone CR at 9, and 12 is the end of the
    // text.
    b.assign("ab\r\ncd\nef\rgh");
    EXPECT_EQ(b.lineCount(), 3u);
    EXPECT_EQ(b.lineEnd(0), 2u);  // the CR of CR LF
    EXPECT_EQ(b.nextLineStart(0), 4u);
    EXPECT_EQ(b.lineEnd(4), 6u);   // a lone LF
    EXPECT_EQ(b.lineEnd(7), 12u);  // a lone CR is an ordinary character
    EXPECT_EQ(b.lineStart(9), 7u);
    EXPECT_EQ(b.prevLineStart(9), 4u);
    EXPECT_EQ(b.breakLength(2), 2u);
    EXPECT_EQ(b.breakLength(6), 1u);
    EXPECT_EQ(b.breakLength(9), 0u);
    // Offset 3 lies between CR and LF, where a cursor would split the pair.
    EXPECT_TRUE(b.isInsideBreak(3));
    EXPECT_FALSE(b.isInsideBreak(6));
    // Removing the CR LF joins the first two lines, leaving two; the inserted CR LF and LF add two
    // more.
    b.erase(2, 4);
    b.insert(0, "\r\n\n");
    EXPECT_EQ(b.lineCount(), 4u);
}

TEST(TextBuffer, EveryChangeHonoursTheSizeLimit) {
    TextBuffer b;
    // Two below the limit, so inserting "ab" fills the buffer exactly and the next character must
    // be refused.
    ASSERT_TRUE(b.assign(std::string(maxTextSize - 2, 'x')));
    EXPECT_TRUE(b.insert(0, "ab"));
    EXPECT_FALSE(b.insert(0, "c"));       // typing past the limit
    EXPECT_FALSE(b.replace(0, 1, "yz"));  // a replace that grows it
    EXPECT_TRUE(b.replace(0, 2, "q"));
    EXPECT_FALSE(b.assign(std::string(maxTextSize + 1, 'x')));
    // Replacing two characters by one left the size one below the limit, and the refused assign
    // did not touch the text.
    EXPECT_EQ(b.size(), maxTextSize - 1);
}

TEST(TextBuffer, UndoTakesBackRunsOfTypingAndDeleting) {
    using U = TextBuffer::Undo;
    struct Case {
        const char* what;
        void (*edit)(TextBuffer&);
        const char* afterUndo;
        std::size_t cursor;
    };
    // Undoing typed text returns the cursor to where typing began, here 3. Undoing removals puts
    // it after the restored text: backspaces from 6 down to 3 give 6, and two deletes at 3 give 5.
    const Case cases[] = {
        // clang-format off
        {"typing a word", [](TextBuffer& b) { b.insert(3, "x", U::merge); b.insert(4, "y", U::merge); b.insert(5, "z", U::merge); }, "abc defgh", 3},
        {"typing with a correction", [](TextBuffer& b) { b.insert(3, "x", U::merge); b.insert(4, "y", U::merge); b.erase(4, 5, U::merge); b.insert(4, "z", U::merge); }, "abc defgh", 3},
        {"backspaces", [](TextBuffer& b) { b.erase(5, 6, U::merge); b.erase(4, 5, U::merge); b.erase(3, 4, U::merge); }, "abc defgh", 6},
        {"deletes", [](TextBuffer& b) { b.erase(3, 4, U::merge); b.erase(3, 4, U::merge); }, "abc defgh", 5},
        {"overwriting", [](TextBuffer& b) { b.replace(0, 1, "X", U::merge); b.replace(1, 2, "Y", U::merge); }, "abc defgh", 2},
        {"a paste after typing is its own change", [](TextBuffer& b) { b.insert(0, "t", U::merge); b.insert(1, "PASTE"); }, "tabc defgh", 1},
        // clang-format on
    };
    for (const Case& c : cases) {
        TextBuffer b;
        b.assign("abc defgh");
        // Loading text with assign is not itself a change that can be undone.
        EXPECT_FALSE(b.canUndo());
        c.edit(b);
        ASSERT_TRUE(b.canUndo()) << c.what;
        EXPECT_EQ(b.undo(), c.cursor) << c.what;
        EXPECT_EQ(b.text(), c.afterUndo) << c.what;
    }
}

TEST(TextBuffer, SecondUndoRedoesAndUndoCanBeSwitchedOff) {
    TextBuffer b;
    b.assign("one");
    b.insert(3, " two");
    b.undo();
    EXPECT_EQ(b.text(), "one");
    // Undo swaps between two states: the second call takes back the first, so the insertion
    // returns.
    b.undo();
    EXPECT_EQ(b.text(), "one two");
    b.setUndoEnabled(false);
    b.insert(0, "x");
    EXPECT_FALSE(b.canUndo());
}

TEST(TextBuffer, TailIsContiguous) {
    TextBuffer b;
    b.assign("0123456789");
    b.insert(3, "abc");
    // The tail starts before the insertion at 3 and runs past it, so it must come out as one piece
    // across the place just edited; the next check shows that this leaves the text unchanged.
    EXPECT_EQ(b.tailFrom(2), "2abc3456789");
    EXPECT_EQ(b.text(), "012abc3456789");
}

}  // namespace
}  // namespace tui
