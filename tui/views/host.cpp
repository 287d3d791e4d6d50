#include "tui/views/host.h"

#include <algorithm>
#include <vector>

namespace tui {

namespace {

// Hosts alive, oldest first: a program started beside another (a debugger's
// own screen) is the host until it ends, then the earlier one is again.
std::vector<Host*>& liveHosts() {
    static std::vector<Host*> hosts;
    return hosts;
}

}  // namespace

Host* Host::current() { return liveHosts().empty() ? nullptr : liveHosts().back(); }

ProgramStates& Host::hostlessStates() {
    static ProgramStates states;
    return states;
}

Host::Host() { liveHosts().push_back(this); }

Host::~Host() {
    std::vector<Host*>& hosts = liveHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

}  // namespace tui
