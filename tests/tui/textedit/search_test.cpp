/*
 * Checks where findText reports a match, as an offset from the start of the text, under its case
 * and whole-word options. The letter table set by setEditorLetters is shared by later searches, so
 * the test that changes it also puts the ASCII one back.
 */
#include "tui/textedit/search.h"

#include <gtest/gtest.h>

namespace tui {
namespace {

TEST(FindText, OptionsCaseAndWholeWords) {
    struct Case {
        const char* text;
        const char* what;
        uint16_t options;
        std::size_t from;
        std::size_t expected;
    };
    // In the third row the search starts at 1, past Alpha; alphabet at 6 is no whole word, which
    // leaves 15. The fifth row shows that an underscore and a digit count as word characters.
    const Case cases[] = {
        {"Alpha alphabet ALPHA", "alpha", 0, 0, 0},
        {"Alpha alphabet ALPHA", "alpha", searchCaseSensitive, 0, 6},
        {"Alpha alphabet ALPHA", "alpha", searchWholeWords, 1, 15},
        {"Alpha alphabet ALPHA", "alpha", searchCaseSensitive | searchWholeWords, 0, notFound},
        {"x_alpha alpha1 alpha", "alpha", searchWholeWords, 0, 15},
        {"abc", "abcd", 0, 0, notFound},
        {"abc", "", 0, 0, notFound},
        {"aaa", "a", 0, 3, notFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findText(c.text, c.from, c.what, c.options), c.expected) << c.text << " / " << c.what;
}

TEST(FindText, TailKnowsTheCharacterBeforeIt) {
    // The last argument stands for the character just before the text: x makes word the end of a
    // longer word, a space does not.
    EXPECT_EQ(findText("word rest", 0, "word", searchWholeWords, 'x'), notFound);
    EXPECT_EQ(findText("word rest", 0, "word", searchWholeWords, ' '), 0u);
}

TEST(FindText, ApplicationLetterTableDecidesLettersAndCase) {
    LetterTable t = asciiLetterTable();
    t.upper[0x86] = 0x8F;  // a national letter with its capital
    t.wordChar[0x86] = t.wordChar[0x8F] = true;
    setEditorLetters(t);
    EXPECT_EQ(findText("\x8F"
                       "x",
                       0,
                       "\x86"
                       "X",
                       0),
              0u);
    // The literals are split because a and b are hex digits and would be read into the escape.
    EXPECT_EQ(findText("\x86"
                       "ab \x8F"
                       "ab",
                       0, "ab", searchWholeWords),
              notFound);
    setEditorLetters(asciiLetterTable());
    // Under the ASCII table 0x86 is no word character, so ab at 1 now stands alone.
    EXPECT_EQ(findText("\x86"
                       "ab",
                       0, "ab", searchWholeWords),
              1u);
}

}  // namespace
}  // namespace tui
