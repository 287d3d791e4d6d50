#include "tui/terminal/cursor_shape_query.h"

#include <cstring>

namespace tui {

namespace {

constexpr std::string_view answerStart = "\x1BP";
constexpr std::string_view answerEnd = "\x1B\\";
constexpr std::string_view validPrefix = "1$r";  // "0$r": the terminal knows no such request
constexpr std::string_view shapeSuffix = " q";
constexpr size_t longestAnswer = 32;

// A byte an answer may hold between its ESC P and its closing ESC backslash.
bool answerByte(char c) { return (c >= '0' && c <= '9') || c == '$' || c == 'r' || c == ' ' || c == 'q' || c == ';'; }

// The digits of "1$r<digits> q", or "".
std::string shapeOf(std::string_view body) {
    if (body.substr(0, validPrefix.size()) != validPrefix) return "";
    body.remove_prefix(validPrefix.size());
    if (body.size() <= shapeSuffix.size() || body.substr(body.size() - shapeSuffix.size()) != shapeSuffix) return "";
    body.remove_suffix(shapeSuffix.size());
    for (char c : body)
        if (c < '0' || c > '9') return "";
    return std::string(body);
}

}  // namespace

bool CursorShapeQuery::worthAsking(const char* term, const char* xtermVersion) {
    return (term && std::strncmp(term, "xterm", 5) == 0) || (xtermVersion && *xtermVersion);
}

void CursorShapeQuery::asked(uint64_t nowMs) {
    asked_ = true;
    deadline_ = nowMs + answerWaitMs;
}

// Bytes from start (an ESC P) that belong to the answer: all of it once it
// is whole, 0 when it is no answer, npos when the rest may still come.
size_t CursorShapeQuery::takeAnswer(std::string_view bytes, size_t start) {
    const size_t bodyStart = start + answerStart.size();
    const size_t end = bytes.find(answerEnd, bodyStart);
    const bool cutInEnd = end == std::string_view::npos && bytes.size() > bodyStart && bytes.back() == '\x1B';
    const size_t bodyEnd = end != std::string_view::npos ? end : bytes.size() - (cutInEnd ? 1 : 0);
    if (bodyEnd - bodyStart > longestAnswer) return 0;
    for (size_t i = bodyStart; i < bodyEnd; ++i)
        if (!answerByte(bytes[i])) return 0;
    if (end == std::string_view::npos) return std::string_view::npos;
    shape_ = shapeOf(bytes.substr(bodyStart, end - bodyStart));
    answered_ = true;
    return end + answerEnd.size() - start;
}

// Keys pass; the first whole answer is taken out whenever it comes.
std::string CursorShapeQuery::filter(std::string_view input, uint64_t nowMs) {
    if (!asked_ || answered_) return std::string(input);
    std::string bytes = held_ + std::string(input);
    held_.clear();
    std::string keys;
    size_t at = 0;
    while (!answered_) {
        size_t start = bytes.find(answerStart, at);
        if (start == std::string::npos) break;
        size_t used = takeAnswer(bytes, start);
        if (used == std::string::npos) {
            if (nowMs >= deadline_) break;  // too late to wait for the rest: keys
            keys.append(bytes, at, start - at);
            held_ = bytes.substr(start);
            return keys;
        }
        size_t keysEnd = used ? start : start + 1;  // no answer: ESC P were keys (Alt+P)
        keys.append(bytes, at, keysEnd - at);
        at = used ? start + used : keysEnd;
    }
    // A lone ESC at the end may be the answer's first byte.
    if (!answered_ && nowMs < deadline_ && bytes.size() > at && bytes.back() == '\x1B') {
        keys.append(bytes, at, bytes.size() - 1 - at);
        held_ = "\x1B";
        return keys;
    }
    keys.append(bytes, at);
    return keys;
}

std::string CursorShapeQuery::releaseHeld(uint64_t nowMs) {
    if (nowMs < deadline_) return "";
    std::string held = std::move(held_);
    held_.clear();
    return held;
}

std::string CursorShapeQuery::restore(bool programSetShape) const {
    if (!shape_.empty()) return "\x1B[" + shape_ + " q";
    return programSetShape ? "\x1B[0 q" : "";
}

}  // namespace tui
