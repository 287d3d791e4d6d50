#include "tui/textedit/file_editor.h"

#include <algorithm>
#include <vector>

#include "common/dos_name.h"
#include "common/posix_files.h"
#include "tui/terminal/keys.h"
#include "tui/textedit/file_save.h"
#include "tui/textedit/file_text.h"
#include "tui/views/group.h"

namespace tui {

EditorOptions& editorOptions() {
    static EditorOptions options;
    return options;
}

namespace {

// Every file editor alive, so that save as can tell a name another one holds.
std::vector<const FileEditor*>& liveEditors() {
    static std::vector<const FileEditor*> editors;
    return editors;
}

// Whether an editor other than `asking` holds the file by that name.
bool heldByAnother(const FileEditor* asking, const std::string& path) {
    return std::any_of(liveEditors().begin(), liveEditors().end(),
                       [&](const FileEditor* e) { return e != asking && e->fileName() == path; });
}

}  // namespace

FileEditor::FileEditor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, Indicator* indicator,
                       const std::string& fileName)
    : Editor(bounds, hScrollBar, vScrollBar, indicator) {
    liveEditors().push_back(this);
    if (!fileName.empty()) isValid_ = load(fileName);
}

FileEditor::~FileEditor() { std::erase(liveEditors(), this); }

bool FileEditor::load(const std::string& name) {
    // a name as DOS would find it, else as written
    std::string full = fullPathOf(common::resolveExistingPath(name).value_or(name));
    if (full.empty()) {
        editorDialog(edReadError, name);
        return false;
    }
    fileName_ = full;
    std::string bytes;
    DiskStamp stamp;
    switch (loadTextFile(full, model().text().capacity(), bytes, &stamp)) {
    case LoadResult::tooLarge: editorDialog(edOutOfMemory, full); return false;
    case LoadResult::unreadable: editorDialog(edReadError, full); return false;
    case LoadResult::loaded: break;
    }
    setText(bytes);
    diskStamp_ = stamp;
    return true;
}

// The file at path is the one this editor read or last wrote, and another
// program changed it since (a file that is gone loses nothing).
bool FileEditor::changedOnDisk(const std::string& path) const {
    if (!diskStamp_) return false;
    auto now = diskStampOf(path);
    if (!now) return false;
    bool sameFile = path == fileName_ || now->sameFile(*diskStamp_);
    return sameFile && !(*now == *diskStamp_);
}

// The window takes the name only once the text is saved under it.
bool FileEditor::saveTo(const std::string& path) {
    if (changedOnDisk(path) && editorDialog(edChangedOnDisk, path) != cmYes) return false;
    DiskStamp stamp;
    switch (saveFileSafely(path, text(), editorOptions().keepBackups, &stamp)) {
    case SaveResult::cannotCreate: editorDialog(edCreateError, path); return false;
    case SaveResult::writeFailed: editorDialog(edWriteError, path); return false;
    case SaveResult::saved: break;
    }
    diskStamp_ = stamp;
    if (path != fileName_) {
        fileName_ = path;
        nameChanged();
    }
    model().setModified(false);
    afterChange();
    return true;
}

bool FileEditor::save() { return fileName_.empty() ? saveAs() : saveTo(fileName_); }

bool FileEditor::saveAs() {
    EditorRequestInfo info;
    info.fileName = fileName_;
    if (editorDialog(edSaveAs, info) == cmCancel) return false;
    std::string full = fullPathOf(info.fileName);
    if (full.empty()) {
        editorDialog(edCreateError, info.fileName);
        return false;
    }
    // Another file's text (anything by that name, a link to nowhere too: saving would write
    // over it or through it), or a name another window holds, is taken only when the user says so.
    bool taken = full != fileName_ && (common::nameExists(full) || heldByAnother(this, full));
    if (taken && editorDialog(edReplaceFile, full) != cmYes) return false;
    return saveTo(full);
}

void FileEditor::nameChanged() {
    if (owner()) owner()->drawView();
}

void FileEditor::handleEvent(Event& event) {
    Editor::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmSave: save(); break;
    case cmSaveAs: saveAs(); break;
    default: return;
    }
    clearEvent(event);
}

bool FileEditor::valid(uint16_t command) {
    if (command == cmValid) return isValid_;
    if (command != cmClose && command != cmQuit) return true;
    if (!modified() || isClipboard()) return true;
    uint16_t answer = fileName_.empty() ? editorDialog(edSaveUntitled) : editorDialog(edSaveModify, fileName_);
    // No closes without saving; the text stays as it is, so a quit that
    // another window refuses still finds it modified.
    if (answer == cmYes) return save();
    return answer == cmNo;
}

bool FileEditor::needsEmergencySave() const { return modified() && !isClipboard(); }

void FileEditor::setCommands(bool focused) {
    Editor::setCommands(focused);
    setCommandEnabled(cmSave, focused);
    setCommandEnabled(cmSaveAs, focused);
}

}  // namespace tui
