// An editor of one file: loading, saving with a backup, save as, the
// questions before a modified file is closed, one changed on disk or another
// file is overwritten, and its emergency copy.
#pragma once
#include <optional>
#include <string>

#include "tui/textedit/editor.h"
#include "tui/textedit/emergency_copies.h"
#include "tui/textedit/file_text.h"

namespace tui {

struct EditorOptions {
    bool keepBackups = true;  // the previous version stays as NAME.BAK
};
EditorOptions& editorOptions();

class FileEditor : public Editor, public EmergencySaveSource {
public:
    // An empty name starts an untitled text; any other is made a full path and
    // loaded, asking the editor dialog when that fails (the editor is then not valid).
    FileEditor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, Indicator* indicator,
               const std::string& fileName);
    ~FileEditor() override;

    const std::string& fileName() const { return fileName_; }
    bool save();
    // Asks for a name; one that names an existing file or a file another
    // editor holds is used only once the user agrees to replace it.
    bool saveAs();

    void handleEvent(Event& event) override;
    bool valid(uint16_t command) override;

    bool needsEmergencySave() const override;
    std::string emergencyFileName() const override { return fileName_; }
    std::string emergencyText() const override { return text(); }

protected:
    void setCommands(bool focused) override;

private:
    bool load(const std::string& name);
    bool changedOnDisk(const std::string& path) const;
    bool saveTo(const std::string& path);
    void nameChanged();

    std::string fileName_;
    std::optional<DiskStamp> diskStamp_;  // of fileName_, as last read or written
    bool isValid_ = true;
};

}  // namespace tui
