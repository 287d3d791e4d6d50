// When the terminal goes away or the program is told to end (SIGHUP,
// SIGTERM), every modified editor is written beside its file as NAME.save.
// The terminal's signal handler only sets a flag; the event loop, or the wait
// for a child, then calls writeEmergencyCopies before the program ends.
#pragma once
#include <string>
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
    virtual std::string emergencyFileName() const = 0;  // "" for an untitled text
    virtual std::string emergencyText() const = 0;
};

// The name of an untitled text's copy in the current directory.
std::string& untitledSaveName();

// Writes a copy of every registered source that needs one and has none yet;
// returns the names written.
std::vector<std::string> writeEmergencyCopies();

}  // namespace tui
