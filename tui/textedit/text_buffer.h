// The text of one editor: a gap buffer of 8-bit characters with a fixed
// maximum size, line breaks at LF (a CR before it belongs to the break) and a
// one-level undo of the last change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

inline constexpr std::size_t maxTextSize = 65520;

class TextBuffer {
public:
    explicit TextBuffer(std::size_t capacity = maxTextSize);

    std::size_t size() const { return storage_.size() - gapLength(); }
    std::size_t capacity() const { return storage_.size(); }
    uint8_t at(std::size_t pos) const { return pos < gapStart_ ? storage_[pos] : storage_[pos + gapLength()]; }
    std::string text(std::size_t from, std::size_t to) const;
    std::string text() const { return text(0, size()); }

    // Typing, Backspace and Del continue the undo record of the change just
    // before them; any other change starts its own.
    enum class Undo { separate, merge };

    // Replaces [from, to) by `with`; refused whole (false) when the result
    // would not fit. Remembered for undo unless undo is off.
    bool replace(std::size_t from, std::size_t to, std::string_view with, Undo undo = Undo::separate);
    bool insert(std::size_t pos, std::string_view with, Undo undo = Undo::separate) {
        return replace(pos, pos, with, undo);
    }
    bool erase(std::size_t from, std::size_t to, Undo undo = Undo::separate) { return replace(from, to, {}, undo); }
    // Sets the whole text without an undo record.
    bool assign(std::string_view all);

    // Takes back the last change, which itself becomes undoable (so a second
    // undo redoes). Returns the cursor position to restore, or npos.
    bool canUndo() const { return undo_.valid; }
    std::size_t undo();
    void forgetUndo() { undo_.valid = false; }
    void setUndoEnabled(bool on) {
        undoEnabled_ = on;
        if (!on) forgetUndo();
    }

    // Line structure. A line ends at an LF; the CR of a CR LF is part of the break.
    std::size_t lineStart(std::size_t pos) const;
    std::size_t lineEnd(std::size_t pos) const;        // position of the break (CR of CR LF, or LF) or size()
    std::size_t nextLineStart(std::size_t pos) const;  // just after the LF, or size()
    std::size_t prevLineStart(std::size_t pos) const;  // start of the line above, or 0
    std::size_t countLines(std::size_t from, std::size_t to) const;  // LFs in [from, to)
    std::size_t lineCount() const { return lineBreaks_ + 1; }
    // Never between the CR and LF of a break.
    bool isInsideBreak(std::size_t pos) const {
        return pos > 0 && pos < size() && at(pos) == '\n' && at(pos - 1) == '\r';
    }
    // Length of the break starting at pos (2 for CR LF, 1 for LF), 0 if none.
    std::size_t breakLength(std::size_t pos) const;

    // Contiguous view of [from, size()) for searching; moves the gap.
    std::string_view tailFrom(std::size_t from);

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    struct UndoRecord {
        bool valid = false;
        std::size_t pos = 0;       // where the change happened
        std::size_t inserted = 0;  // bytes now at pos that the change put there
        std::string removed;       // bytes the change took away
    };

    std::size_t gapLength() const { return gapEnd_ - gapStart_; }
    void moveGap(std::size_t pos);
    void rawReplace(std::size_t from, std::size_t to, std::string_view with);
    void remember(std::size_t from, std::size_t to, std::string_view with, Undo undo);
    std::size_t findForward(uint8_t ch, std::size_t from) const;
    std::size_t findBackward(uint8_t ch, std::size_t before) const;

    std::vector<uint8_t> storage_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
    std::size_t lineBreaks_ = 0;
    UndoRecord undo_;
    bool undoEnabled_ = true;
};

}  // namespace tui
