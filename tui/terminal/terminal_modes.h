// The modes of a terminal descriptor, kept before a program changes them so
// that they can be put back from ordinary code, at exit or from a signal
// handler. A signal handler may call restore(), take() and the functions
// below only: they touch nothing but what was prepared beforehand.
#pragma once
#include <termios.h>

#include <string_view>

namespace tui {

class TerminalModes {
public:
    // Keeps the modes fd has now; false when it is not a terminal.
    bool save(int fd);
    // Raw: every byte as typed, unechoed and untranslated, no key signals,
    // output unprocessed. Reads return at once (the caller polls).
    bool setRaw();
    // Keys one by one as typed, unechoed, Enter as CR; output and the key
    // signals stay as they were. Reads return at once.
    bool setKeys();
    // The modes of the last setRaw()/setKeys() again (after a stop).
    void take() const;
    // Puts the saved modes back; dropInput discards what was typed and not read.
    void restore(bool dropInput = false) const;

private:
    bool apply(termios modes);

    termios saved_{};
    termios taken_{};
    int fd_ = -1;
};

// Writes text whole to fd; a terminal that is gone has nothing left to tell,
// so a failed write is let be.
void writeToTerminal(int fd, std::string_view text);
// Ends the program with signal's own default action (a core dump, say),
// once the terminal has been put back.
void raiseDefault(int signal);

}  // namespace tui
