// Input bytes from the terminal to events: keys (xterm, tmux, the Linux
// console), UTF-8 characters, SGR mouse reports and bracketed paste.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tui/event.h"

namespace tui {

class KeyDecoder {
public:
    // Appends the events that the bytes complete; an unfinished sequence waits.
    void feed(std::string_view bytes, std::vector<Event>& out);
    // No byte came within the escape delay: what waits is taken as it stands
    // (a lone ESC is the Esc key).
    void flushPending(std::vector<Event>& out);
    bool hasPending() const { return !pending_.empty() && !inPaste_; }

private:
    // Decodes one item at the front of pending_; returns the bytes used, 0
    // when more bytes are needed.
    size_t decodeOne(std::string_view s, bool final, std::vector<Event>& out);
    size_t decodePaste(std::string_view s, std::vector<Event>& out);
    std::string pending_;
    bool inPaste_ = false;
    std::string pasteText_;
};

}  // namespace tui
