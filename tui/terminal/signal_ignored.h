// A signal ignored while the object lives; its old action comes back after.
// Safe in a signal handler.
#pragma once
#include <csignal>

namespace tui {

class SignalIgnored {
public:
    explicit SignalIgnored(int signal) : signal_(signal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(signal_, &ignore, &old_);
    }
    ~SignalIgnored() { sigaction(signal_, &old_, nullptr); }
    SignalIgnored(const SignalIgnored&) = delete;
    SignalIgnored& operator=(const SignalIgnored&) = delete;

private:
    int signal_;
    struct sigaction old_ {};
};

}  // namespace tui
