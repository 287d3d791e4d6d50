/*
 * Keeps one process-wide list of live text sources and writes the unsaved ones to copies on
 * request. Constructing a source adds it to the list and destroying it removes it, so the writing
 * loop meets only live objects. A source whose copy succeeded is remembered and passed over by
 * later calls.
 */
#include "tui/editor/emergency_copies.h"

#include <algorithm>

#include "tui/editor/file_save.h"

namespace tui {

namespace {

struct Registry {
    std::vector<EmergencySaveSource*> sources;
    std::vector<EmergencySaveSource*> written;  // one copy each, however often asked
};

Registry& registry() {
    static Registry all;
    return all;
}

void forget(std::vector<EmergencySaveSource*>& list, EmergencySaveSource* source) {
    list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

}  // namespace

EmergencySaveSource::EmergencySaveSource() { registry().sources.push_back(this); }

EmergencySaveSource::~EmergencySaveSource() {
    forget(registry().sources, this);
    // Left in this list, the address could match a later source, which would then be skipped as
    // already written.
    forget(registry().written, this);
}

std::string& untitledSaveName() {
    static std::string name = "kcedit.save";
    return name;
}

std::vector<std::string> writeEmergencyCopies() {
    Registry& r = registry();
    std::vector<std::string> names;
    for (EmergencySaveSource* source : r.sources) {
        if (!source->needsEmergencySave()) continue;
        if (std::find(r.written.begin(), r.written.end(), source) != r.written.end()) continue;
        std::string name = writeEmergencyCopy(source->emergencyFileName(), source->emergencyText(), untitledSaveName());
        // A failure is not recorded, so the next call tries this source again.
        if (name.empty()) continue;
        r.written.push_back(source);
        names.push_back(name);
    }
    return names;
}

}  // namespace tui
