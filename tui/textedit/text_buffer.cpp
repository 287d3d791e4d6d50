/*
 * Keeps the text in one fixed block with a movable gap, so that repeated edits at one place copy
 * little. Positions given by callers count text bytes only; those at or after gapStart_ lie
 * gapLength() further on in storage_. An edit passes through replace, which checks the room,
 * records the undo and lets rawReplace change the bytes and the running count of line breaks. The
 * line functions search for LF on both sides of the gap.
 */
#include "tui/textedit/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace tui {

TextBuffer::TextBuffer(std::size_t capacity) : storage_(capacity), gapStart_(0), gapEnd_(capacity) {}

std::string TextBuffer::text(std::size_t from, std::size_t to) const {
    std::string out;
    to = std::min(to, size());
    if (from >= to) return out;
    out.reserve(to - from);
    const char* data = reinterpret_cast<const char*>(storage_.data());
    // The part before the gap is copied first, then the part behind it; either may be empty.
    if (from < gapStart_) out.append(data + from, std::min(to, gapStart_) - from);
    if (to > gapStart_) {
        std::size_t start = std::max(from, gapStart_);
        out.append(data + start + gapLength(), to - start);
    }
    return out;
}

// Slides only the bytes between the old and the new place, so the cost is the distance moved. With
// the gap at [5, 8) and pos 3, bytes 3 and 4 go to 6 and 7 and the gap becomes [3, 6). The two
// ranges overlap when the distance exceeds the gap, hence memmove.
void TextBuffer::moveGap(std::size_t pos) {
    uint8_t* data = storage_.data();
    if (pos < gapStart_) {
        std::size_t n = gapStart_ - pos;
        std::memmove(data + gapEnd_ - n, data + pos, n);
        gapStart_ -= n;
        gapEnd_ -= n;
    } else if (pos > gapStart_) {
        std::size_t n = pos - gapStart_;
        std::memmove(data + gapStart_, data + gapEnd_, n);
        gapStart_ += n;
        gapEnd_ += n;
    }
}

void TextBuffer::rawReplace(std::size_t from, std::size_t to, std::string_view with) {
    // Counted first, while the old bytes are still text and not yet part of the gap.
    lineBreaks_ -= countLines(from, to);
    moveGap(to);
    // Takes [from, to) into the gap without copying. When [2, 5) is replaced by four bytes,
    // gapStart_ goes from 5 to 2 and ends at 6. The caller has already checked that the new text
    // fits.
    gapStart_ = from;
    if (!with.empty()) std::memcpy(storage_.data() + gapStart_, with.data(), with.size());
    gapStart_ += with.size();
    lineBreaks_ += static_cast<std::size_t>(std::count(with.begin(), with.end(), '\n'));
}

bool TextBuffer::replace(std::size_t from, std::size_t to, std::string_view with, Undo undo) {
    to = std::min(to, size());
    from = std::min(from, to);
    if (size() - (to - from) + with.size() > capacity()) return false;
    if (from == to && with.empty()) return true;
    // Must come before rawReplace, since remember reads the bytes about to be taken away.
    if (undoEnabled_) remember(from, to, with, undo);
    rawReplace(from, to, with);
    return true;
}

bool TextBuffer::assign(std::string_view all) {
    if (all.size() > capacity()) return false;
    gapStart_ = 0;
    gapEnd_ = capacity();
    lineBreaks_ = 0;
    rawReplace(0, 0, all);
    // The old record's positions belong to the text just discarded.
    forgetUndo();
    return true;
}

// A change is merged only when it touches the recorded one. Typing "ab" at 3 gives inserted 2;
// Backspace then erases [4, 5), which ends at insertedEnd, so inserted drops to 1 and removed
// stays empty, as that byte was not in the text before the change.
void TextBuffer::remember(std::size_t from, std::size_t to, std::string_view with, Undo undo) {
    UndoRecord& r = undo_;
    bool merging = undo == Undo::merge && r.valid;
    std::size_t insertedEnd = r.pos + r.inserted;
    if (merging && from == insertedEnd) {
        // typing, overwriting or Del just after the last change
        r.removed += text(from, to);
        r.inserted += with.size();
    } else if (merging && with.empty() && to == insertedEnd && from >= r.pos) {
        // Backspace over what was just typed
        r.inserted -= to - from;
    } else if (merging && with.empty() && to == r.pos && r.inserted == 0) {
        // Backspace repeated
        r.removed = text(from, to) + r.removed;
        r.pos = from;
    } else {
        r.valid = true;
        r.pos = from;
        r.inserted = with.size();
        r.removed = text(from, to);
    }
}

std::size_t TextBuffer::undo() {
    if (!undo_.valid) return npos;
    // A copy, because replace writes a new record over undo_. After X was typed at 1, undo erases
    // [1, 2), returns 1 and records X as removed; the next undo puts X back and returns 2.
    UndoRecord r = undo_;
    if (!replace(r.pos, r.pos + r.inserted, r.removed)) return npos;
    return r.pos + r.removed.size();
}

std::size_t TextBuffer::findForward(uint8_t ch, std::size_t from) const {
    const uint8_t* data = storage_.data();
    if (from < gapStart_) {
        if (auto* hit = static_cast<const uint8_t*>(std::memchr(data + from, ch, gapStart_ - from))) return hit - data;
        from = gapStart_;
    }
    // The gap's length is added to get a storage index and taken off the hit again. A start at or
    // beyond size() finds nothing.
    std::size_t raw = from + gapLength();
    if (raw < storage_.size())
        if (auto* hit = static_cast<const uint8_t*>(std::memchr(data + raw, ch, storage_.size() - raw)))
            return (hit - data) - gapLength();
    return npos;
}

std::size_t TextBuffer::findBackward(uint8_t ch, std::size_t before) const {
    for (std::size_t p = before; p > 0; --p)
        if (at(p - 1) == ch) return p - 1;
    return npos;
}

std::size_t TextBuffer::lineStart(std::size_t pos) const {
    std::size_t lf = findBackward('\n', std::min(pos, size()));
    return lf == npos ? 0 : lf + 1;
}

std::size_t TextBuffer::lineEnd(std::size_t pos) const {
    std::size_t lf = findForward('\n', pos);
    if (lf == npos) return size();
    // The test lf > pos keeps the result from falling before pos: in "a\r\nb" position 0 gives 1,
    // the CR, but position 2, the LF itself, gives 2.
    return lf > pos && at(lf - 1) == '\r' ? lf - 1 : lf;
}

std::size_t TextBuffer::nextLineStart(std::size_t pos) const {
    std::size_t lf = findForward('\n', pos);
    return lf == npos ? size() : lf + 1;
}

std::size_t TextBuffer::prevLineStart(std::size_t pos) const {
    std::size_t start = lineStart(pos);
    // start - 1 is the LF that ends the line above, and lineStart looks only before it: in
    // "ab\ncd" position 4 has start 3, and lineStart(2) gives 0.
    return start == 0 ? 0 : lineStart(start - 1);
}

std::size_t TextBuffer::countLines(std::size_t from, std::size_t to) const {
    to = std::min(to, size());
    if (from >= to) return 0;
    const uint8_t* data = storage_.data();
    std::size_t n = 0;
    if (from < gapStart_) n += std::count(data + from, data + std::min(to, gapStart_), '\n');
    if (to > gapStart_) {
        std::size_t start = std::max(from, gapStart_);
        n += std::count(data + start + gapLength(), data + to + gapLength(), '\n');
    }
    return n;
}

std::size_t TextBuffer::breakLength(std::size_t pos) const {
    if (pos >= size()) return 0;
    if (at(pos) == '\n') return 1;
    // A CR without an LF after it is an ordinary character and gives 0.
    return at(pos) == '\r' && pos + 1 < size() && at(pos + 1) == '\n' ? 2 : 0;
}

// With the gap moved to from, the tail lies in one piece up to the end of storage_. The view holds
// only until the next edit or gap move.
std::string_view TextBuffer::tailFrom(std::size_t from) {
    from = std::min(from, size());
    moveGap(from);
    return {reinterpret_cast<const char*>(storage_.data()) + gapEnd_, storage_.size() - gapEnd_};
}

}  // namespace tui
