// What an editor does to its text, apart from showing it: the cursor and the
// selection, moving, typing, deleting, undo, the clipboard's transfers and
// searching. The editor view turns keys and mouse into these operations.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "tui/textedit/text_buffer.h"

namespace tui {

inline constexpr int tabWidth = 8;

class EditorModel {
public:
    explicit EditorModel(std::size_t capacity = maxTextSize) : text_(capacity) {}

    const TextBuffer& text() const { return text_; }
    // Replaces the whole text (loading a file); cursor to the start, not modified.
    bool load(std::string_view all);

    std::size_t cursor() const { return cursor_; }
    std::size_t selectionStart() const { return std::min(anchor_, cursor_); }
    std::size_t selectionEnd() const { return std::max(anchor_, cursor_); }
    bool hasSelection() const { return anchor_ != cursor_; }
    std::string selectedText() const { return text_.text(selectionStart(), selectionEnd()); }

    bool modified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }
    bool overwrite() const { return overwrite_; }
    void toggleOverwrite() { overwrite_ = !overwrite_; }
    bool autoIndent = false;
    void setUndoEnabled(bool on) { text_.setUndoEnabled(on); }
    bool canUndo() const { return text_.canUndo(); }

    // Cursor line (from 0) and its screen column with tabs expanded.
    std::size_t cursorLine() const { return lineNumberAt(cursor_); }
    std::size_t lineNumberAt(std::size_t pos) const;
    int cursorColumn() const { return columnOf(cursor_); }
    int columnOf(std::size_t pos) const;
    // The position in the line starting at lineStart nearest to a column.
    std::size_t positionAtColumn(std::size_t lineStart, int column) const;
    // Start of the line with that number (from 0), or the last line's start.
    std::size_t lineStartOfNumber(std::size_t line) const;

    // Movement; `select` extends the selection from where the cursor was.
    enum class Move { left, right, wordLeft, wordRight, lineStart, lineEnd, up, down, textStart, textEnd };
    void move(Move how, bool select);
    void moveLines(long lines, bool select);
    void moveTo(std::size_t pos, bool select, bool keepGoalColumn = false);
    void select(std::size_t from, std::size_t to);
    void selectWordAt(std::size_t pos);

    // Changes; false when the text would pass its size limit (nothing changed).
    bool type(uint8_t ch);
    bool newLine();
    bool backspace();
    bool deleteForward();
    bool deleteLine();
    bool deleteSelection();
    bool insertText(std::string_view what);        // replaces the selection, selects nothing
    bool insertPasted(std::string_view what);      // LF alone becomes CR LF
    bool replaceSelection(std::string_view with);  // the new text stays selected
    bool undo();

    // Selects the next occurrence at or after the cursor.
    bool find(std::string_view what, unsigned options);

private:
    bool change(std::size_t from, std::size_t to, std::string_view with, TextBuffer::Undo undo);
    std::size_t stepLeft(std::size_t pos) const;
    std::size_t stepRight(std::size_t pos) const;
    std::size_t wordLeftOf(std::size_t pos) const;
    std::size_t wordRightOf(std::size_t pos) const;
    bool isWordChar(std::size_t pos) const;
    void keepLineMarkBefore(std::size_t pos);

    // A known line start and its number: line lookups count from here, so
    // they cost the distance from the last one, not from the text's start.
    struct LineMark {
        std::size_t pos = 0;
        std::size_t line = 0;
    };
    mutable LineMark mark_;

    TextBuffer text_;
    std::size_t cursor_ = 0;
    std::size_t anchor_ = 0;
    int goalColumn_ = 0;
    bool modified_ = false;
    bool overwrite_ = false;
};

}  // namespace tui
