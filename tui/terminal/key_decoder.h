// Input bytes from the terminal to events: keys (xterm, tmux, the Linux
// console), UTF-8 characters, SGR mouse reports and bracketed paste.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tui/terminal/event.h"

namespace tui {

class KeyDecoder {
public:
    // Appends the events that the bytes complete; an unfinished sequence waits.
    void feed(std::string_view bytes, std::vector<Event>& out);
    // No byte came within pendingDelayMs: what waits is taken as it stands (a
    // lone ESC is the Esc key; a sequence cut off in its parameters is dropped,
    // never typed as text).
    void flushPending(std::vector<Event>& out);
    // How long to wait for the rest of what waits (-1: nothing waits). ESC
    // followed at once by a key is Alt+key; a sequence that has begun its
    // parameters is surely still on its way (a slow link), so it gets longer.
    int pendingDelayMs() const;
    static constexpr int escapeDelayMs = 10;
    static constexpr int sequenceDelayMs = 100;

private:
    // Decodes one item at the front of pending_; returns the bytes used, 0
    // when more bytes are needed.
    size_t decodeOne(std::string_view s, bool final, std::vector<Event>& out);
    size_t decodePlain(std::string_view s, bool final, std::vector<Event>& out);
    size_t decodeCsi(std::string_view s, bool final, std::vector<Event>& out);
    size_t decodeSs3(std::string_view s, bool final, std::vector<Event>& out);
    size_t decodeWithAlt(std::string_view s, bool final, bool keysOnly, std::vector<Event>& out);
    size_t decodePaste(std::string_view s, std::vector<Event>& out);
    std::string pending_;
    bool inPaste_ = false;
    std::string pasteText_;
};

}  // namespace tui
