/*
 * Switches a terminal descriptor between the modes found on it and those a program sets. save()
 * has to succeed first: the setters start from saved_, and while fd_ is -1 they fail and take()
 * and restore() do nothing.
 */
#include "tui/terminal/terminal_modes.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "common/posix_files.h"

namespace tui {

bool TerminalModes::save(int fd) {
    if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) return false;
    fd_ = fd;
    return true;
}

bool TerminalModes::setRaw() {
    termios raw = saved_;
    cfmakeraw(&raw);
    return apply(raw);
}

bool TerminalModes::setKeys() {
    termios keys = saved_;
    keys.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | IEXTEN);
    keys.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR);
    return apply(keys);
}

// Sets modes with reads that never block, and keeps them for take().
bool TerminalModes::apply(termios modes) {
    if (fd_ < 0) return false;
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    taken_ = modes;
    take();
    return true;
}

void TerminalModes::take() const {
    // TCSAFLUSH lets written output drain and drops unread input, so keys typed under the old
    // modes are not read under the new ones.
    if (fd_ >= 0) tcsetattr(fd_, TCSAFLUSH, &taken_);
}

void TerminalModes::restore(bool dropInput) const {
    if (fd_ >= 0) tcsetattr(fd_, dropInput ? TCSAFLUSH : TCSANOW, &saved_);
}

void writeToTerminal(int fd, std::string_view text) {
    int savedErrno = errno;  // a handler must not change what the interrupted code sees
    (void)common::writeAll(fd, text);
    errno = savedErrno;
}

void raiseDefault(int signal) {
    std::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace tui
