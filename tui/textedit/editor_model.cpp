/*
 * Turns cursor movement, typing, deletion, undo and searching into byte positions and replacements
 * in a text buffer. The selection is the span between anchor and cursor. Apart from load and undo,
 * edits go through change, which leaves the cursor behind the new text with nothing selected.
 * Outside load, moveTo is the one place that sets cursor and anchor, which keeps both from resting
 * inside a two-byte line break. Line numbers are counted from a remembered line start, which must
 * be moved back or reset before the text ahead of it changes.
 */
#include "tui/textedit/editor_model.h"

#include <algorithm>

#include "tui/textedit/search.h"

namespace tui {

namespace {
bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }
// A tab runs to the next multiple of tabWidth: from column 3 to 8, and from column 8 to 16.
int nextColumn(int column, uint8_t c) { return c == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1; }
}  // namespace

bool EditorModel::load(std::string_view all) {
    if (!text_.assign(all)) return false;
    mark_ = {};
    cursor_ = anchor_ = 0;
    goalColumn_ = 0;
    modified_ = false;
    return true;
}

int EditorModel::columnOf(std::size_t pos) const {
    int column = 0;
    for (std::size_t p = text_.lineStart(pos); p < pos; ++p) column = nextColumn(column, text_.at(p));
    return column;
}

// Stops before the first character that would end past the column. With a tab at the line's start,
// column 5 gives the tab's own position, as the tab ends at 8; a column beyond the line gives its
// end.
std::size_t EditorModel::positionAtColumn(std::size_t lineStart, int column) const {
    std::size_t end = text_.lineEnd(lineStart);
    int at = 0;
    std::size_t p = lineStart;
    while (p < end) {
        int next = nextColumn(at, text_.at(p));
        if (next > column) break;
        at = next;
        ++p;
    }
    return p;
}

std::size_t EditorModel::lineNumberAt(std::size_t pos) const {
    std::size_t start = text_.lineStart(pos);
    if (start >= mark_.pos)
        mark_.line += text_.countLines(mark_.pos, start);
    else
        mark_.line -= text_.countLines(start, mark_.pos);
    mark_.pos = start;
    return mark_.line;
}

std::size_t EditorModel::lineStartOfNumber(std::size_t line) const {
    if (line < mark_.line && line < mark_.line - line) mark_ = {};  // nearer to the start
    while (mark_.line > line) {
        mark_.pos = text_.prevLineStart(mark_.pos);
        --mark_.line;
    }
    while (mark_.line < line) {
        if (text_.breakLength(text_.lineEnd(mark_.pos)) == 0) break;  // the last line
        mark_.pos = text_.nextLineStart(mark_.pos);
        ++mark_.line;
    }
    return mark_.pos;
}

// A change at pos leaves every line start before it where it was.
void EditorModel::keepLineMarkBefore(std::size_t pos) {
    if (pos >= mark_.pos) return;
    std::size_t start = text_.lineStart(pos);
    mark_.line -= text_.countLines(start, mark_.pos);
    mark_.pos = start;
}

std::size_t EditorModel::stepLeft(std::size_t pos) const {
    if (pos == 0) return 0;
    // A CR LF pair counts as one step: in "a\r\nb" the step left from position 3 goes to 1.
    return text_.isInsideBreak(pos - 1) ? pos - 2 : pos - 1;
}

std::size_t EditorModel::stepRight(std::size_t pos) const {
    if (pos >= text_.size()) return text_.size();
    std::size_t brk = text_.breakLength(pos);
    return pos + (brk ? brk : 1);
}

bool EditorModel::isWordChar(std::size_t pos) const { return editorLetters().wordChar[text_.at(pos)]; }

std::size_t EditorModel::wordLeftOf(std::size_t pos) const {
    if (pos == 0) return 0;
    // Stepping first lets a cursor at a word's start reach the word before: in "foo bar", position
    // 4 goes to the blank at 3, then over "foo" to 0. Blanks at the start of a line are not left
    // for the line above.
    pos = stepLeft(pos);
    while (pos > 0 && isBlank(text_.at(pos)) && text_.at(pos - 1) != '\n') --pos;
    if (isWordChar(pos))
        while (pos > 0 && isWordChar(pos - 1)) --pos;
    return pos;
}

std::size_t EditorModel::wordRightOf(std::size_t pos) const {
    std::size_t size = text_.size();
    std::size_t start = pos;
    while (pos < size && isWordChar(pos)) ++pos;
    while (pos < size && isBlank(text_.at(pos))) ++pos;
    // Neither word nor blanks here, as on punctuation or a line break: one plain step keeps the
    // cursor from sticking.
    return pos == start ? stepRight(pos) : pos;
}

void EditorModel::moveTo(std::size_t pos, bool select, bool keepGoalColumn) {
    pos = std::min(pos, text_.size());
    if (text_.isInsideBreak(pos)) --pos;
    cursor_ = pos;
    if (!select) anchor_ = pos;
    if (!keepGoalColumn) goalColumn_ = columnOf(pos);
}

void EditorModel::select(std::size_t from, std::size_t to) {
    moveTo(from, false);
    moveTo(to, true);
}

void EditorModel::selectWordAt(std::size_t pos) {
    pos = std::min(pos, text_.size());
    std::size_t from = pos, to = pos;
    while (from > 0 && isWordChar(from - 1)) --from;
    while (to < text_.size() && isWordChar(to)) ++to;
    select(from, to);
}

void EditorModel::moveLines(long lines, bool select) {
    std::size_t line = text_.lineStart(cursor_);
    for (; lines < 0 && line > 0; ++lines) line = text_.prevLineStart(line);
    for (; lines > 0; --lines) {
        std::size_t next = text_.nextLineStart(line);
        // Both tests are needed. If the text ends in a break, the next line start equals the size
        // too, but that empty last line can still be entered.
        if (next == text_.size() && text_.lineEnd(line) == text_.size()) break;
        line = next;
    }
    // Keeping the goal column lets the cursor return to column 20 after passing through a line of
    // 5 characters.
    moveTo(positionAtColumn(line, goalColumn_), select, true);
}

void EditorModel::move(Move how, bool select) {
    switch (how) {
    case Move::left: moveTo(stepLeft(cursor_), select); break;
    case Move::right: moveTo(stepRight(cursor_), select); break;
    case Move::wordLeft: moveTo(wordLeftOf(cursor_), select); break;
    case Move::wordRight: moveTo(wordRightOf(cursor_), select); break;
    case Move::lineStart: moveTo(text_.lineStart(cursor_), select); break;
    case Move::lineEnd: moveTo(text_.lineEnd(cursor_), select); break;
    case Move::up: moveLines(-1, select); break;
    case Move::down: moveLines(1, select); break;
    case Move::textStart: moveTo(0, select); break;
    case Move::textEnd: moveTo(text_.size(), select); break;
    }
}

bool EditorModel::change(std::size_t from, std::size_t to, std::string_view with, TextBuffer::Undo undo) {
    // Has to precede the replacement: counting back to the new mark needs the line breaks that the
    // replacement may remove.
    keepLineMarkBefore(from);
    if (!text_.replace(from, to, with, undo)) return false;
    modified_ = true;
    moveTo(from + with.size(), false);
    return true;
}

bool EditorModel::type(uint8_t ch) {
    std::string_view one(reinterpret_cast<const char*>(&ch), 1);
    if (hasSelection()) return change(selectionStart(), selectionEnd(), one, TextBuffer::Undo::separate);
    // A line break is not overwritten, so typing at a line's end lengthens the line instead of
    // joining it with the next.
    bool overwriting = overwrite_ && cursor_ < text_.size() && text_.breakLength(cursor_) == 0;
    return change(cursor_, overwriting ? cursor_ + 1 : cursor_, one, TextBuffer::Undo::merge);
}

bool EditorModel::newLine() {
    std::string brk = "\r\n";
    if (autoIndent) {
        // Copies blanks only up to the cursor: at column 2 of a four-space indent, the new line
        // gets two.
        std::size_t p = text_.lineStart(cursor_);
        while (p < cursor_ && isBlank(text_.at(p))) brk += static_cast<char>(text_.at(p++));
    }
    return insertText(brk);
}

bool EditorModel::backspace() {
    if (hasSelection()) return deleteSelection();
    // Nothing to delete counts as success, since false stands for a refused change.
    if (cursor_ == 0) return true;
    return change(stepLeft(cursor_), cursor_, {}, TextBuffer::Undo::merge);
}

bool EditorModel::deleteForward() {
    if (hasSelection()) return deleteSelection();
    if (cursor_ >= text_.size()) return true;
    std::size_t at = cursor_;
    return change(at, stepRight(at), {}, TextBuffer::Undo::merge);
}

bool EditorModel::deleteLine() {
    std::size_t start = text_.lineStart(cursor_);
    return change(start, text_.nextLineStart(cursor_), {}, TextBuffer::Undo::separate);
}

bool EditorModel::deleteSelection() {
    if (!hasSelection()) return true;
    return change(selectionStart(), selectionEnd(), {}, TextBuffer::Undo::separate);
}

bool EditorModel::insertText(std::string_view what) {
    // Without this, inserting nothing would mark the text as modified. An empty text still deletes
    // a selection.
    if (what.empty() && !hasSelection()) return true;
    return change(selectionStart(), selectionEnd(), what, TextBuffer::Undo::separate);
}

bool EditorModel::insertPasted(std::string_view what) {
    std::string converted;
    converted.reserve(what.size());
    for (std::size_t i = 0; i < what.size(); ++i) {
        // A LF that already follows a CR stays as it is: "a\nb\r\n" becomes "a\r\nb\r\n".
        if (what[i] == '\n' && (i == 0 || what[i - 1] != '\r')) converted += '\r';
        converted += what[i];
    }
    return insertText(converted);
}

bool EditorModel::replaceSelection(std::string_view with) {
    // Taken beforehand, because change collapses the selection to the end of the new text.
    std::size_t from = selectionStart();
    if (!change(from, selectionEnd(), with, TextBuffer::Undo::separate)) return false;
    select(from, from + with.size());
    return true;
}

bool EditorModel::undo() {
    // Where the undo changes the text is known only afterwards, so the mark returns to the start,
    // which is valid in any text.
    mark_ = {};
    std::size_t pos = text_.undo();
    if (pos == TextBuffer::npos) return false;
    modified_ = true;
    moveTo(pos, false);
    return true;
}

bool EditorModel::find(std::string_view what, unsigned options) {
    std::size_t from = cursor_;
    // The search gets only the text from the cursor on, so the character before it is passed
    // separately, 0 at the start.
    uint8_t before = from > 0 ? text_.at(from - 1) : 0;
    std::string_view tail = text_.tailFrom(from);
    std::size_t hit = findText(tail, 0, what, static_cast<uint16_t>(options), before);
    if (hit == notFound) return false;
    // Leaves the cursor behind the hit, so that the next search goes on from there.
    select(from + hit, from + hit + what.size());
    return true;
}

}  // namespace tui
