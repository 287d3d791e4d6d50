// When the terminal goes away or the program is told to end (SIGHUP,
// SIGTERM), every modified editor is written beside its file as NAME.save.
// The terminal's signal handler only sets a flag; the event loop, or the wait
// for a child, then runs the program's termination hooks, where the first
// source of each program registers writeEmergencyCopies.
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

// The lines that tell where each copy went ("%s": its name).
struct EmergencyCopyTexts {
    std::string written = "kcedit: kopia zapisana w %s";
    std::string failed = "kcedit: nie moge zapisac kopii %s";
};
EmergencyCopyTexts& emergencyCopyTexts();

// Writes a copy of every registered source that needs one and has none yet;
// adds one line per source to `report`: the name written, or the name that
// could not be.
void writeEmergencyCopies(std::vector<std::string>& report);

}  // namespace tui
