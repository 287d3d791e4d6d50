/*
 * Keeps a pointer to the latest host and numbers hosts as they start.
 */
#include "tui/views/host.h"

namespace tui {

namespace {
uint64_t hostsStarted = 0;
}  // namespace

Host* Host::current_ = nullptr;

Host::Host() : serial_(++hostsStarted) { current_ = this; }

Host::~Host() {
    if (current_ == this) current_ = nullptr;
}

}  // namespace tui
