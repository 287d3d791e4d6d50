/*
 * Checks the text model behind the editor without a screen or event loop: each test loads a text,
 * sends it moves or edits, then compares cursor offsets, selection and bytes with values worked
 * out by hand. Cursor positions are byte offsets, so a CR LF counts as two, while columns count
 * screen cells with tabs expanded. The last test sends a pseudo-random mix of edits, moves and
 * undos and compares the line lookups with a plain count after every step.
 */
#include "tui/textedit/editor_model.h"

#include <gtest/gtest.h>

#include "tui/textedit/search.h"

namespace tui {
namespace {

using Move = EditorModel::Move;

// The text is loaded before the cursor is placed, since the offset refers to that text; false
// moves without selecting.
EditorModel modelWith(std::string_view text, std::size_t cursor = 0) {
    EditorModel m;
    m.load(text);
    m.moveTo(cursor, false);
    return m;
}

TEST(EditorModel, CursorNeverStandsInsideCrLf) {
    EditorModel m = modelWith("ab\r\ncd\nef");
    // Offset 3 lies between the CR at 2 and the LF at 3, so the cursor settles before the pair.
    m.moveTo(3, false);
    EXPECT_EQ(m.cursor(), 2u);
    m.move(Move::right, false);
    EXPECT_EQ(m.cursor(), 4u);  // over the whole CR LF
    m.move(Move::left, false);
    EXPECT_EQ(m.cursor(), 2u);
    m.moveTo(6, false);
    m.move(Move::right, false);
    EXPECT_EQ(m.cursor(), 7u);  // a lone LF is one step
}

TEST(EditorModel, MovingByLinesKeepsTheColumnAndExpandsTabs) {
    EditorModel m = modelWith("\tabc\r\nx\r\n0123456789ab\r\n", 2);  // on the "b" after the tab
    // The tab fills columns 0 to 7, "a" stands in column 8 and "b" in column 9.
    EXPECT_EQ(m.cursorColumn(), 9);
    m.move(Move::down, false);
    EXPECT_EQ(m.cursor(), 7u);  // end of the short line
    m.move(Move::down, false);
    EXPECT_EQ(m.cursor(), 9u + 9);  // column 9 again
    EXPECT_EQ(m.cursorLine(), 2u);
    m.move(Move::down, false);
    EXPECT_EQ(m.cursorLine(), 3u);  // the empty last line
    m.move(Move::down, false);
    EXPECT_EQ(m.cursorLine(), 3u);
    // The move stops at the first line, and the column remembered from the start has outlived the
    // short and the empty line: column 9 is offset 2 again.
    m.moveLines(-10, false);
    EXPECT_EQ(m.cursor(), 2u);
    m.move(Move::textEnd, false);
    EXPECT_EQ(m.cursor(), m.text().size());
    EXPECT_EQ(m.lineStartOfNumber(2), 9u);
    // A number past the end gives the start of the last line, here the empty one at the end of the
    // text.
    EXPECT_EQ(m.lineStartOfNumber(99), m.text().size());
}

TEST(EditorModel, WordMovesAndWordSelection) {
    EditorModel m = modelWith("one two,  three\r\nfour");
    struct Step {
        Move move;
        std::size_t cursor;
    };
    // The comma is a stop of its own: going right from 4, the cursor stops at the comma (7), at
    // the blank after it (8) and at "three" (10). Going left it passes over the blanks, so 10
    // leads straight to 7. The line end at 15 is a stop in both directions.
    const Step steps[] = {{Move::wordRight, 4},  {Move::wordRight, 7},  {Move::wordRight, 8}, {Move::wordRight, 10},
                          {Move::wordRight, 15}, {Move::wordRight, 17}, {Move::wordLeft, 15}, {Move::wordLeft, 10},
                          {Move::wordLeft, 7},   {Move::wordLeft, 4},   {Move::lineEnd, 15}};
    for (const Step& s : steps) {
        m.move(s.move, false);
        EXPECT_EQ(m.cursor(), s.cursor);
    }
    m.selectWordAt(12);
    EXPECT_EQ(m.selectedText(), "three");
}

TEST(EditorModel, ShiftMovementSelectsAndTypingReplacesTheSelection) {
    EditorModel m = modelWith("hello world", 6);
    m.move(Move::lineEnd, true);
    EXPECT_EQ(m.selectedText(), "world");
    m.type('X');
    EXPECT_EQ(m.text().text(), "hello X");
    EXPECT_FALSE(m.hasSelection());
    EXPECT_TRUE(m.modified());
    m.move(Move::lineStart, false);
    m.move(Move::right, true);
    m.move(Move::right, true);
    // The anchor stays at 0 while the cursor goes to 1, to 2 and back to 1, so the selection
    // shrinks to one character.
    m.move(Move::left, true);
    EXPECT_EQ(m.selectedText(), "h");
}

TEST(EditorModel, KeysThatChangeTheText) {
    struct Case {
        const char* what;
        std::string_view before;
        std::size_t cursor;
        bool (*edit)(EditorModel&);
        std::string_view after;
        std::size_t cursorAfter;
    };
    // Each edit must return true, even Del at the end of the text, so the result means "not
    // refused" rather than "text changed". With auto-indent the new line repeats the blank and the
    // tab, which takes the cursor from 3 to 3 + 2 + 2 = 7.
    const Case cases[] = {
        // clang-format off
        {"Enter inserts CR LF, no indent", "  ab", 3, [](EditorModel& m) { return m.newLine(); }, "  a\r\nb", 5},
        {"auto-indent when asked for", " \tab", 3, [](EditorModel& m) { m.autoIndent = true; return m.newLine(); }, " \ta\r\n \tb", 7},
        {"Backspace at line start takes the CR LF", "ab\r\ncd", 4, [](EditorModel& m) { return m.backspace(); }, "abcd", 2},
        {"Backspace takes a lone LF", "ab\ncd", 3, [](EditorModel& m) { return m.backspace(); }, "abcd", 2},
        {"Del at line end takes the CR LF", "ab\r\ncd", 2, [](EditorModel& m) { return m.deleteForward(); }, "abcd", 2},
        {"Del at the end does nothing", "ab", 2, [](EditorModel& m) { return m.deleteForward(); }, "ab", 2},
        {"Ctrl+Y takes the line and its break", "ab\r\ncd\r\nef", 5, [](EditorModel& m) { return m.deleteLine(); }, "ab\r\nef", 4},
        {"Ctrl+Y on the last line", "ab\r\ncd", 5, [](EditorModel& m) { return m.deleteLine(); }, "ab\r\n", 4},
        {"Tab is a character", "ab", 1, [](EditorModel& m) { return m.type('\t'); }, "a\tb", 2},
        {"paste turns lone LF into CR LF", "", 0, [](EditorModel& m) { return m.insertPasted("a\nb\r\nc"); }, "a\r\nb\r\nc", 7},
        {"lone CR kept", "a\rb", 3, [](EditorModel& m) { return m.backspace(); }, "a\r", 2},
        // clang-format on
    };
    for (const Case& c : cases) {
        EditorModel m = modelWith(c.before, c.cursor);
        EXPECT_TRUE(c.edit(m)) << c.what;
        EXPECT_EQ(m.text().text(), c.after) << c.what;
        EXPECT_EQ(m.cursor(), c.cursorAfter) << c.what;
    }
}

TEST(EditorModel, OverwriteReplacesCharactersButNotLineBreaks) {
    EditorModel m = modelWith("ab\r\ncd");
    m.toggleOverwrite();
    // x and y replace a and b, but z meets the line break and is inserted before it. The three
    // keys form one undo step, so a single undo brings the loaded text back.
    m.type('x');
    m.type('y');
    m.type('z');
    EXPECT_EQ(m.text().text(), "xyz\r\ncd");
    m.undo();
    EXPECT_EQ(m.text().text(), "ab\r\ncd");
}

TEST(EditorModel, ChangesPastTheLimitAreRefusedWhole) {
    EditorModel m = modelWith(std::string(maxTextSize - 1, 'a'));
    // One byte is free. CR LF and "bc" need two each and are refused without inserting a part; one
    // character then fills the text exactly to the limit.
    EXPECT_FALSE(m.newLine());
    EXPECT_FALSE(m.insertText("bc"));
    EXPECT_TRUE(m.type('z'));
    EXPECT_FALSE(m.type('z'));
    EXPECT_EQ(m.text().size(), maxTextSize);
}

TEST(EditorModel, FindSelectsForwardFromTheCursor) {
    EditorModel m = modelWith("Ala ma kota, ala ma psa");
    // The case-sensitive search passes "Ala" at 0 and selects "ala" at 13. The next search starts
    // behind that match and does not wrap round to the beginning.
    ASSERT_TRUE(m.find("ala", searchCaseSensitive));
    EXPECT_EQ(m.selectionStart(), 13u);
    EXPECT_FALSE(m.find("ala", searchCaseSensitive));  // nothing after the cursor
    m.moveTo(0, false);
    ASSERT_TRUE(m.find("ma", searchWholeWords));
    EXPECT_EQ(m.selectionStart(), 4u);
    ASSERT_TRUE(m.replaceSelection("MA"));
    EXPECT_EQ(m.selectedText(), "MA");
    EXPECT_EQ(m.text().text(), "Ala MA kota, ala ma psa");
}

// Line numbers are counted from remembered places; after any mix of edits and
// moves they must agree with counting from the start.
TEST(EditorModel, LineLookupsAgreeWithCountingFromTheStart) {
    EditorModel m = modelWith("a\r\nbb\nccc\r\n\r\nd");
    unsigned seed = 12345;
    // The fixed seed repeats the same sequence in each run, so a failing step can be reproduced.
    // The higher bits are taken because the low bits of such a generator repeat in short cycles.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int step = 0; step < 3000; ++step) {
        switch (next() % 9) {
        case 0: m.type('x'); break;
        case 1: m.newLine(); break;
        case 2: m.backspace(); break;
        case 3: m.deleteForward(); break;
        case 4: m.move(EditorModel::Move::up, false); break;
        // The cast comes before the subtraction, so 0 to 6 becomes -3 to 3; unsigned arithmetic
        // would wrap below zero.
        case 5: m.moveLines(static_cast<long>(next() % 7) - 3, false); break;
        // The + 1 lets the end of the text be chosen and keeps the divisor above zero when the
        // text is empty.
        case 6: m.moveTo(next() % (m.text().size() + 1), false); break;
        case 7: m.insertPasted("p\nq\r\n"); break;
        case 8:
            if (m.canUndo()) m.undo();
            break;
        }
        const TextBuffer& t = m.text();
        ASSERT_EQ(m.cursorLine(), t.countLines(0, m.cursor())) << "step " << step;
        // The numbers run up to lineCount() + 1, past the last line. The loop below stops at the
        // start of the last line, which is what the lookup must give for them.
        std::size_t line = next() % (t.lineCount() + 2);
        std::size_t expected = 0;
        for (std::size_t n = 0; n < line && n + 1 < t.lineCount(); ++n) expected = t.nextLineStart(expected);
        ASSERT_EQ(m.lineStartOfNumber(line), expected) << "step " << step << " line " << line;
    }
}

}  // namespace
}  // namespace tui
