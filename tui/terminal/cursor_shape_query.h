// The user's cursor shape, asked of an xterm at start (a DECRQSS request for
// DECSCUSR), so that the end puts back their shape and not the terminal's
// default. The answer comes with the key input and is taken out of it there.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

class CursorShapeQuery {
public:
    static constexpr std::string_view request = "\x1BP$q q\x1B\\";
    // A terminal that does not answer costs the end no more than this.
    static constexpr int answerWaitMs = 80;

    // Only an xterm is asked (TERM starting with xterm, or XTERM_VERSION set).
    static bool worthAsking(const char* term, const char* xtermVersion);

    void asked(uint64_t nowMs);
    // The input without the answer. Before the deadline, what could be the
    // start of an answer is held back for the next read.
    std::string filter(std::string_view bytes, uint64_t nowMs);
    // What was held back, once the deadline has passed (empty before).
    std::string releaseHeld(uint64_t nowMs);
    // Asked, not answered, and the deadline not yet passed.
    bool waiting(uint64_t nowMs) const { return asked_ && !answered_ && nowMs < deadline_; }
    // When held bytes are due to be released (0: nothing held).
    uint64_t heldUntil() const { return held_.empty() ? 0 : deadline_; }
    // The user's shape as DECSCUSR; the terminal's default when the program
    // set a shape of its own and the user's is unknown; else nothing.
    std::string restore(bool programSetShape) const;

private:
    size_t takeAnswer(std::string_view bytes, size_t start);

    bool asked_ = false, answered_ = false;
    uint64_t deadline_ = 0;
    std::string held_;
    std::string shape_;  // the digits of the answer's "1$r<digits> q"
};

}  // namespace tui
