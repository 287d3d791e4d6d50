/*
 * Scans text byte by byte for a string, with case and word rules taken from one table shared by
 * the whole program. findText filters on the first byte, then compares the whole string, then
 * tests the word borders, so the later checks run only on likely places. A table set through
 * setEditorLetters applies to the searches that follow.
 */
#include "tui/textedit/search.h"

namespace tui {

LetterTable asciiLetterTable() {
    LetterTable t;
    for (int c = 0; c < 256; ++c) {
        bool lower = c >= 'a' && c <= 'z';
        // 'a' is 97 and 'A' is 65; bytes from 128 up map to themselves and belong to no word.
        t.upper[c] = static_cast<uint8_t>(lower ? c - 32 : c);
        t.wordChar[c] = lower || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    return t;
}

namespace {
LetterTable& letters() {
    static LetterTable table = asciiLetterTable();
    return table;
}
}  // namespace

const LetterTable& editorLetters() { return letters(); }
void setEditorLetters(const LetterTable& table) { letters() = table; }

namespace {

// The text must hold what.size() bytes from pos on; the loop bound in findText sees to that.
bool matchesAt(std::string_view text, std::size_t pos, std::string_view what, bool caseSensitive,
               const LetterTable& t) {
    for (std::size_t i = 0; i < what.size(); ++i) {
        auto a = static_cast<uint8_t>(text[pos + i]);
        auto b = static_cast<uint8_t>(what[i]);
        if (a != b && (caseSensitive || t.upper[a] != t.upper[b])) return false;
    }
    return true;
}

bool isWholeWord(std::string_view text, std::size_t pos, std::size_t length, uint8_t before, const LetterTable& t) {
    // At position 0 the neighbour is the caller's `before`, so a tail cut inside a word is not
    // taken for a word start. Looking for "cat" in "concat" meets 'n' on the left and fails; the
    // end of the text counts as free.
    uint8_t left = pos > 0 ? static_cast<uint8_t>(text[pos - 1]) : before;
    bool leftFree = !t.wordChar[left];
    bool rightFree = pos + length >= text.size() || !t.wordChar[static_cast<uint8_t>(text[pos + length])];
    return leftFree && rightFree;
}

}  // namespace

std::size_t findText(std::string_view text, std::size_t from, std::string_view what, uint16_t options, uint8_t before) {
    if (what.empty() || what.size() > text.size()) return notFound;
    const LetterTable& t = editorLetters();
    bool caseSensitive = options & searchCaseSensitive;
    bool wholeWords = options & searchWholeWords;
    auto first = static_cast<uint8_t>(what[0]);
    // The step is one byte even after a rejected match, so overlapping places are tried too.
    for (std::size_t pos = from; pos + what.size() <= text.size(); ++pos) {
        auto c = static_cast<uint8_t>(text[pos]);
        if (c != first && (caseSensitive || t.upper[c] != t.upper[first])) continue;
        if (!matchesAt(text, pos, what, caseSensitive, t)) continue;
        if (wholeWords && !isWholeWord(text, pos, what.size(), before, t)) continue;
        return pos;
    }
    return notFound;
}

}  // namespace tui
