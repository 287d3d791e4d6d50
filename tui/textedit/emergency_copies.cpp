#include "tui/textedit/emergency_copies.h"

#include <algorithm>

#include "tui/app/program.h"
#include "tui/textedit/editor_requests.h"
#include "tui/textedit/file_save.h"

namespace tui {

namespace {

// The sources are the process's: whichever program is told to end, the
// process ends with it, so every unsaved text is copied.
struct Registry {
    std::vector<EmergencySaveSource*> sources;
    std::vector<EmergencySaveSource*> written;  // one copy each, however often asked
};

// Whether this program's termination hooks hold ours already.
struct EmergencyHook {
    bool added = false;
};

Registry& registry() {
    static Registry all;
    return all;
}

void forget(std::vector<EmergencySaveSource*>& list, EmergencySaveSource* source) {
    list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

// The running program saves every source when told to end, whatever the application.
void hookIntoProgram() {
    Program* app = Program::application();
    if (!app || app->programState<EmergencyHook>().added) return;
    app->programState<EmergencyHook>().added = true;
    app->addTerminationHook(writeEmergencyCopies);
}

}  // namespace

EmergencySaveSource::EmergencySaveSource() {
    registry().sources.push_back(this);
    hookIntoProgram();
}

EmergencySaveSource::~EmergencySaveSource() {
    forget(registry().sources, this);
    forget(registry().written, this);
}

std::string& untitledSaveName() {
    static std::string name = "kcedit.save";
    return name;
}

EmergencyCopyTexts& emergencyCopyTexts() {
    static EmergencyCopyTexts texts;
    return texts;
}

void writeEmergencyCopies(std::vector<std::string>& report) {
    Registry& r = registry();
    const EmergencyCopyTexts& texts = emergencyCopyTexts();
    for (EmergencySaveSource* source : r.sources) {
        if (!source->needsEmergencySave()) continue;
        if (std::find(r.written.begin(), r.written.end(), source) != r.written.end()) continue;
        std::string fileName = source->emergencyFileName();
        std::string name = writeEmergencyCopy(fileName, source->emergencyText(), untitledSaveName());
        if (name.empty()) {
            report.push_back(withFileName(texts.failed, fileName.empty() ? untitledSaveName() : fileName + ".save"));
            continue;
        }
        r.written.push_back(source);
        report.push_back(withFileName(texts.written, name));
    }
}

}  // namespace tui
