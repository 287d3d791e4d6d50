/*
 * Keeps one dialog function for the whole process and sends both forms of a request through it,
 * and also fits file names into message texts.
 */
#include "tui/textedit/editor_requests.h"

#include "tui/terminal/keys.h"

namespace tui {

namespace {
// Created on first use, so installing works even during static initialization.
EditorDialogFunction& installed() {
    static EditorDialogFunction function;
    return function;
}
}  // namespace

void setEditorDialog(EditorDialogFunction function) { installed() = std::move(function); }

uint16_t editorDialog(int request, EditorRequestInfo& info) {
    return installed() ? installed()(request, info) : cmCancel;
}

std::string withFileName(std::string_view text, const std::string& fileName, std::size_t longest) {
    std::string out(text);
    // With longest 10, "letter-one.txt" becomes "...one.txt": three dots and the last seven
    // characters.
    std::string name = fileName.size() > longest ? "..." + fileName.substr(fileName.size() - (longest - 3)) : fileName;
    // the name goes in as text, never as a format
    if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, name);
    return out;
}

uint16_t editorDialog(int request, const std::string& fileName) {
    EditorRequestInfo info;
    info.fileName = fileName;
    return editorDialog(request, info);
}

}  // namespace tui
