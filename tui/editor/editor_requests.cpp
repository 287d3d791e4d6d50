/*
 * Passes the editor's requests to one replaceable dialog function and returns its answer as a
 * command.
 */
#include "tui/editor/editor_requests.h"

#include "tui/terminal/keys.h"

namespace tui {

namespace {
EditorDialogFunction& installed() {
    static EditorDialogFunction function;
    return function;
}
}  // namespace

void setEditorDialog(EditorDialogFunction function) { installed() = std::move(function); }

uint16_t editorDialog(int request, EditorRequestInfo& info) {
    // With no function installed, every request is answered as cancelled and info stays untouched.
    return installed() ? installed()(request, info) : cmCancel;
}

uint16_t editorDialog(int request, const std::string& fileName) {
    EditorRequestInfo info;
    info.fileName = fileName;
    return editorDialog(request, info);
}

}  // namespace tui
