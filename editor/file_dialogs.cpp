/*
 * Runs the open, save-as and change-directory dialogs modally and returns the command that ended
 * each. The two file dialogs share one helper, which passes the name in as the dialog's data and
 * reads the answer back from it. The directory dialog gives its caller nothing but the command.
 */
#include "editor/file_dialogs.h"

#include "editor/created.h"
#include "editor/texts.h"
#include "tui/terminal/keys.h"
#include "tui/app/program.h"
#include "tui/stddlg/chdir_dialog.h"
#include "tui/stddlg/file_dialog.h"

namespace kcedit {

namespace {

using namespace tui;

constexpr uint8_t openHistory = 100;
constexpr uint8_t saveAsHistory = 101;
constexpr uint8_t changeDirHistory = 0;

// A dialog that cannot be made counts as cancelled.
uint16_t runFileDialog(std::string_view title, uint8_t button, uint8_t history, std::string& name) {
    auto* dialog = createdOrReported<FileDialog>(std::string(texts::allFiles), std::string(title),
                                       std::string(texts::nameLabel), button, history);
    if (!dialog) return cmCancel;
    DialogData data{name};
    uint16_t command = Program::application()->executeDialog(dialog, &data);
    // Copied only when the dialog was not cancelled, so a cancelled one leaves the caller's name
    // as it came in.
    if (command != cmCancel) name = std::get<std::string>(data[0]);
    return command;
}

}  // namespace

uint16_t runOpenDialog(std::string& name) { return runFileDialog(texts::openTitle, fdOpenButton, openHistory, name); }

uint16_t runSaveAsDialog(std::string& name) {
    return runFileDialog(texts::saveAsTitle, fdOKButton, saveAsHistory, name);
}

uint16_t runChangeDirDialog() {
    auto* dialog = createdOrReported<ChDirDialog>(changeDirHistory);
    // As with the file dialogs, a null dialog gives cmCancel.
    return dialog ? Program::application()->executeDialog(dialog) : cmCancel;
}

}  // namespace kcedit
