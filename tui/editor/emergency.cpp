/*
 * Splits the answer to a termination signal in two: the handler stores the signal's number, and
 * ordinary code that polls for it writes the copies, restores the terminal and ends the process.
 * Sources enter a shared list when constructed and leave it when destroyed, so the writing loop
 * meets no dead pointers.
 */
#include "tui/editor/emergency.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "tui/editor/filesave.h"

namespace tui {

namespace {

// Shared between the handler and normal code, hence volatile sig_atomic_t. Zero means no request,
// since no signal has that number.
volatile std::sig_atomic_t pendingSignal = 0;

void onTermination(int sig) { pendingSignal = sig; }

std::vector<EmergencySaveSource*>& sources() {
    // Built on first use, so even a source constructed during static initialisation finds the list
    // ready.
    static std::vector<EmergencySaveSource*> all;
    return all;
}

}  // namespace

EmergencySaveSource::EmergencySaveSource() { sources().push_back(this); }

EmergencySaveSource::~EmergencySaveSource() {
    auto& all = sources();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocking wait returns and sees the flag
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool terminationRequested() { return pendingSignal != 0; }
int terminationSignal() { return pendingSignal; }
void clearTerminationRequest() { pendingSignal = 0; }

std::string& untitledSaveName() {
    static std::string name = "kcedit.save";
    return name;
}

std::vector<std::string> writeEmergencyCopies() {
    std::vector<std::string> written;
    for (EmergencySaveSource* source : sources()) {
        if (!source->needsEmergencySave()) continue;
        std::string name = writeEmergencyCopy(source->emergencyFileName(), source->emergencyText(), untitledSaveName());
        // An empty name means this copy failed; the loop still goes on to the other sources.
        if (!name.empty()) written.push_back(name);
    }
    return written;
}

void endIfTerminationRequested(const std::function<void()>& restore) {
    if (!terminationRequested()) return;
    int sig = terminationSignal();
    // Copies come before restore, so the texts are already written if restoring the terminal goes
    // wrong.
    writeEmergencyCopies();
    if (restore) restore();
    // With our handler still in place, raise would just set the flag again. The default action
    // lets the parent see a death by signal; should raise return, the exit status is 128 plus the
    // number, 143 for SIGTERM.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    ::_exit(128 + sig);
}

}  // namespace tui
