/*
 * Ties an editor to a file on disk: loads it on construction, saves it on command and asks about
 * unsaved changes before closing. Both save commands end in saveFile, which reports a failure to
 * the user and returns false. That result passes through valid, so a failed save also stops the
 * close or quit that asked for it.
 */
#include "tui/editor/file_editor.h"

#include "common/dos_name.h"
#include "tui/editor/file_save.h"
#include "tui/editor/file_text.h"
#include "tui/views/group.h"
#include "tui/terminal/keys.h"

namespace tui {

EditorOptions& editorOptions() {
    static EditorOptions options;
    return options;
}

FileEditor::FileEditor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, Indicator* indicator,
                       const std::string& fileName)
    : Editor(bounds, hScrollBar, vScrollBar, indicator) {
    // An empty name starts an untitled text and leaves isValid_ at its initial value.
    if (!fileName.empty()) isValid_ = load(fileName);
}

bool FileEditor::load(const std::string& name) {
    // a name as DOS would find it, else as written
    std::string full = fullPathOf(common::resolveExistingPath(name).value_or(name));
    if (full.empty()) {
        editorDialog(edReadError, name);
        return false;
    }
    fileName_ = full;
    std::string bytes;
    // The limit is the text buffer's capacity, so a file that could not fit is refused before
    // setText.
    switch (loadTextFile(full, model().text().capacity(), bytes)) {
    case LoadResult::tooLarge:
        editorDialog(edOutOfMemory, full);
        return false;
    case LoadResult::unreadable:
        editorDialog(edReadError, full);
        return false;
    case LoadResult::loaded:
        break;
    }
    setText(bytes);
    return true;
}

bool FileEditor::saveFile() {
    switch (saveFileSafely(fileName_, text(), editorOptions().keepBackups)) {
    case SaveResult::cannotCreate:
        editorDialog(edCreateError, fileName_);
        return false;
    case SaveResult::writeFailed:
        editorDialog(edWriteError, fileName_);
        return false;
    case SaveResult::saved:
        break;
    }
    // Reached only after a successful save; a failed one leaves the text marked as modified.
    model().setModified(false);
    afterChange();
    return true;
}

bool FileEditor::save() { return fileName_.empty() ? saveAs() : saveFile(); }

bool FileEditor::saveAs() {
    EditorRequestInfo info;
    info.fileName = fileName_;
    // The dialog starts from the current name, and the name to save under is read back from info.
    if (editorDialog(edSaveAs, info) == cmCancel) return false;
    std::string full = fullPathOf(info.fileName);
    if (full.empty()) {
        editorDialog(edCreateError, info.fileName);
        return false;
    }
    fileName_ = full;
    nameChanged();
    return saveFile();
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
    // Other commands return here uncleared, so other views can still handle them.
    default: return;
    }
    clearEvent(event);
}

bool FileEditor::valid(uint16_t command) {
    // cmValid asks whether construction worked, which is false after a failed load.
    if (command == cmValid) return isValid_;
    if (command != cmClose && command != cmQuit) return true;
    if (!modified() || isClipboard()) return true;
    uint16_t answer = fileName_.empty() ? editorDialog(edSaveUntitled) : editorDialog(edSaveModify, fileName_);
    // No closes without saving; the text stays as it is, so a quit that
    // another window refuses still finds it modified.
    if (answer == cmYes) return save();
    // An answer that is neither Yes nor No, such as Cancel, refuses the command and keeps the
    // editor open.
    return answer == cmNo;
}

bool FileEditor::needsEmergencySave() const { return modified() && !isClipboard(); }

void FileEditor::setCommands(bool focused) {
    Editor::setCommands(focused);
    setCommandEnabled(cmSave, focused);
    setCommandEnabled(cmSaveAs, focused);
}

}  // namespace tui
