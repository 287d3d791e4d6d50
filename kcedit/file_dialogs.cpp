#include "kcedit/file_dialogs.h"

#include "kcedit/texts.h"
#include "tui/app/created.h"
#include "tui/app/program.h"
#include "tui/stddlg/chdir_dialog.h"
#include "tui/stddlg/file_dialog.h"
#include "tui/terminal/keys.h"

namespace kcedit {

namespace {

using namespace tui;

// Save as, find and replace have their history numbers in the standard requests.
constexpr uint8_t openHistory = 100;
constexpr uint8_t changeDirHistory = 0;

}  // namespace

uint16_t runOpenDialog(std::string& name) {
    return runFileDialog(std::string(texts::allFiles), std::string(texts::openTitle), std::string(texts::nameLabel),
                         fdOpenButton, openHistory, name);
}

uint16_t runChangeDirDialog() {
    auto* dialog = createdOrReported<ChDirDialog>(changeDirHistory);
    return dialog ? Program::application()->executeDialog(dialog) : cmCancel;
}

}  // namespace kcedit
