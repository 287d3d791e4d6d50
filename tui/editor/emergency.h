// When the terminal goes away or the program is told to end (SIGHUP,
// SIGTERM), every modified editor is written beside its file as NAME.save.
// The signal handler only sets a flag; the writing happens when the event
// loop or the wait for a child looks at the flag.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// Something with unsaved text; editors register themselves while they live.
class EmergencySaveSource {
public:
    EmergencySaveSource();
    virtual ~EmergencySaveSource();
    EmergencySaveSource(const EmergencySaveSource&) = delete;
    EmergencySaveSource& operator=(const EmergencySaveSource&) = delete;

    virtual bool needsEmergencySave() const = 0;
    virtual std::string emergencyFileName() const = 0;   // "" for an untitled text
    virtual std::string emergencyText() const = 0;
};

void installTerminationHandlers();
bool terminationRequested();
int terminationSignal();
void clearTerminationRequest();

// The name of an untitled text's copy in the current directory.
std::string& untitledSaveName();

// Writes a copy of every registered source that needs one; returns the names written.
std::vector<std::string> writeEmergencyCopies();

// When a termination was requested: writes the copies, runs `restore` (the
// terminal) and ends the process with the signal's status. Returns otherwise.
void endIfTerminationRequested(const std::function<void()>& restore);

}  // namespace tui
