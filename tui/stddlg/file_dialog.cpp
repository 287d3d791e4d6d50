#include "tui/stddlg/file_dialog.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

#include "common/dos_name.h"
#include "tui/app/created.h"
#include "tui/app/program.h"
#include "tui/controls/button.h"
#include "tui/controls/history.h"
#include "tui/controls/input_line.h"
#include "tui/controls/list_viewer.h"
#include "tui/controls/message_box.h"
#include "tui/controls/scroll_bar.h"
#include "tui/controls/static_text.h"
#include "tui/stddlg/dos_mask.h"
#include "tui/textedit/file_text.h"

namespace tui {

// Built on first use and shared by reference, so changed texts show in dialogs and messages made
// afterwards.
FileDialogTexts& fileDialogTexts() {
    static FileDialogTexts texts;
    return texts;
}

namespace {

bool isValidFileName(const std::string& name) {
    if (name.empty() || name.size() > NAME_MAX || name == "." || name == "..") return false;
    // Read as unsigned: bytes from 0x80 up, as in UTF-8 names, would be negative in a signed char
    // and be refused as control characters.
    for (unsigned char c : name)
        if (c < 0x20) return false;
    return true;
}

// The file a typed name stands for: an existing one as it is spelt; a bare
// name gets the mask's extension, spelt as the file is if that one exists.
std::string chosenFile(const std::string& dir, const std::string& name, const std::optional<std::string>& existing,
                       const std::string& mask) {
    // An existing file wins over completion. With mask "*.txt", "notes" stays "notes" if that file
    // exists and otherwise becomes "notes.txt"; "notes.c" has a dot and is left alone.
    if (existing) return *existing;
    std::string extension = maskExtension(mask);
    if (name.find('.') != std::string::npos || extension.empty()) return joinPath(dir, name);
    std::string completed = joinPath(dir, name + extension);
    return common::resolveExistingPath(completed).value_or(completed);
}

// Dialog palette entry of the information pane: its one colour.
constexpr uint8_t infoPanePalette[] = {33};
constexpr int infoPaneText = 1;

// Shared by the constructor and placeListAndPane, so that both put the list directly under its
// label in row 5.
constexpr int listTop = 6;
constexpr int infoPaneRows = 2;

// The input line tells the dialog of the name it was given as data.
class FileInputLine : public InputLine {
public:
    FileInputLine(const Rect& bounds, std::function<void(const std::string&)> onData)
        : InputLine(bounds, static_cast<int>(maxPathLength)), onData_(std::move(onData)) {}
    // The base class stores the value first, so the callback reads the new text and not the
    // previous one.
    void setData(const DataField& field) override {
        InputLine::setData(field);
        onData_(text());
    }

private:
    std::function<void(const std::string&)> onData_;
};

}  // namespace

// The directory's entries; moving the focus describes the entry, Enter or a
// double click opens a directory or chooses a file.
class FileList : public ListViewer {
public:
    FileList(const Rect& bounds, ScrollBar* scrollBar, FileDialog& dialog)
        : ListViewer(bounds, 1, nullptr, scrollBar), dialog_(dialog) {}

    std::string getText(int item) const override {
        // Read from the dialog at each call, not kept here, so the list's range must match the
        // current listing; readDirectory sets both.
        const auto& entries = dialog_.listing_.entries;
        if (item < 0 || item >= static_cast<int>(entries.size())) return "";
        return entries[item].name + (entries[item].isDirectory ? "/" : "");
    }
    void selectItem(int item) override { dialog_.entryChosen(item); }
    void handleEvent(Event& event) override {
        // Only a real change of focus is reported. A key that leaves the focus where it was does
        // not overwrite the input line.
        int before = focused();
        ListViewer::handleEvent(event);
        if (focused() != before) dialog_.entryFocused(focused());
    }
    void setState(uint16_t flag, bool enable) override {
        // The base call comes first because entryFocused asks for sfFocused before it copies the
        // entry into the input line.
        ListViewer::setState(flag, enable);
        if ((flag & sfFocused) && enable) dialog_.entryFocused(focused());
    }

private:
    FileDialog& dialog_;
};

// Two rows under the list: the directory with the mask, and the focused entry.
class FileInfoPane : public View {
public:
    explicit FileInfoPane(const Rect& bounds) : View(bounds) {}
    void setLines(std::string where, std::string entry) {
        where_ = std::move(where);
        entry_ = std::move(entry);
        drawView();
    }
    void draw() override {
        uint8_t attr = getColor(infoPaneText);
        DrawBuffer line(size_.x);
        for (int y = 0; y < size_.y; ++y) {
            // One buffer serves both rows, so it is blanked each time; otherwise the end of a long
            // directory would show behind a short entry.
            line.fill(0, size_.x, ' ', attr);
            // a long directory keeps its end
            const std::string& text = y == 0 ? where_ : y == 1 ? entry_ : std::string();
            // Row 0 starts at column 1, which leaves size_.x - 1 characters. In the 50 columns
            // given here, a path of 60 characters loses its first 11.
            std::string shown =
                y == 0 && static_cast<int>(text.size()) > size_.x - 1 ? text.substr(text.size() - (size_.x - 1)) : text;
            line.putText(y == 0 ? 1 : 0, shown, attr);
            writeLine(0, y, size_.x, 1, line);
        }
    }
    std::span<const uint8_t> getPalette() const override { return infoPanePalette; }

private:
    std::string where_, entry_;
};

FileDialog::FileDialog(const std::string& wildcard, const std::string& title, const std::string& inputLabel,
                       uint8_t options, uint8_t historyId)
    : Dialog(Rect(0, 0, 52, 19), title), directory_(currentDirectory()), mask_(wildcard) {
    const FileDialogTexts& t = fileDialogTexts();
    this->options |= ofCentered;
    // Initial data given to the line comes back here through takeInitialName, which may change
    // directory and mask before the user sees the list.
    input_ = new FileInputLine(Rect(3, 3, 35, 4), [this](const std::string& name) { takeInitialName(name); });
    insert(input_);
    insert(new Label(Rect(2, 2, 3 + hotTextWidth(inputLabel), 3), inputLabel, input_));
    insert(new History(Rect(35, 3, 38, 4), input_, historyId));
    bar_ = new ScrollBar(Rect(35, listTop, 36, 15));
    list_ = new FileList(Rect(3, listTop, 35, 15), bar_, *this);
    insert(list_);
    insert(bar_);
    insert(new Label(Rect(2, 5, 3 + hotTextWidth(t.filesLabel), 6), t.filesLabel, list_));
    bool open = options & fdOpenButton;
    insert(new Button(Rect(39, 3, 50, 5), open ? t.openButton : t.okButton, cmOK, bfDefault));
    insert(new Button(Rect(39, 6, 50, 8), t.cancelButton, cmCancel));
    info_ = new FileInfoPane(Rect(1, 16, 51, 16 + infoPaneRows));
    insert(info_);
    selectNext(false);
    setInput(mask_);
    // Comes last: it fills the list and writes to the information pane, so both must exist by now.
    readDirectory();
}

void FileDialog::changeBounds(const Rect& bounds) {
    Dialog::changeBounds(bounds);
    placeListAndPane();
}

// A short screen takes the row between list and pane first, then list rows
// down to one; the pane follows the list and is cut by the frame when even
// that leaves no room.
void FileDialog::placeListAndPane() {
    // With the full 19 rows, frameRow is 18, the list ends at 15 and the pane starts at 16, the
    // same places the constructor gives them. With 9 rows the list keeps row 6 alone and the pane
    // starts at 7, running into the frame.
    int frameRow = size_.y - 1;
    int listEnd = std::max(listTop + 1, frameRow - infoPaneRows - 1);
    int paneTop = std::max(listEnd, frameRow - infoPaneRows);
    list_->changeBounds(Rect(3, listTop, 35, listEnd));
    bar_->changeBounds(Rect(35, listTop, 36, listEnd));
    info_->changeBounds(Rect(1, paneTop, 51, paneTop + infoPaneRows));
}

std::string FileDialog::fileName() const { return input_->text(); }

void FileDialog::showError(const std::string& text) { messageBox(text, mfError | mfOKButton); }

// What the dialog puts in the line is selected, so typing replaces it.
void FileDialog::setInput(const std::string& text) {
    input_->setText(text);
    input_->selectAll(true);
}

void FileDialog::takeInitialName(const std::string& name) {
    if (name.empty()) {
        setInput(mask_);
        return;
    }
    std::string path = joinPath(directory_, name);
    std::string dir = fullPathOf(directoryOf(path));
    if (!dir.empty() && isDirectory(dir)) directory_ = dir;
    if (hasWildcards(baseNameOf(path))) {
        mask_ = baseNameOf(path);
        setInput(mask_);
    } else {
        setInput(baseNameOf(path));
    }
    readDirectory();
}

void FileDialog::readDirectory() {
    listing_ = listDirectory(directory_, mask_);
    list_->setRange(static_cast<int>(listing_.entries.size()));
    list_->focusItem(0);
    // An empty listing passes -1, which clears the entry row but still shows the directory and
    // mask.
    entryFocused(listing_.entries.empty() ? -1 : 0);
    if (listing_.incomplete) messageBox(fileDialogTexts().tooManyFiles, mfWarning | mfOKButton);
}

void FileDialog::entryFocused(int index) {
    std::string where = joinPath(directory_, mask_);
    if (index < 0 || index >= static_cast<int>(listing_.entries.size())) {
        info_->setLines(where, "");
        return;
    }
    const DirEntry& entry = listing_.entries[index];
    info_->setLines(where, formatEntryInfo(entry, fileDialogTexts().info));
    // only the list's own moves change what is typed
    if (list_->getState(sfFocused)) setInput(entry.isDirectory ? entry.name + "/" + mask_ : entry.name);
}

void FileDialog::changeDirectory(const std::string& path) {
    // Checked before anything is assigned, so a bad path leaves directory, line and listing as
    // they were.
    std::string full = fullPathOf(path);
    if (full.empty() || !isDirectory(full)) {
        showError(fileDialogTexts().invalidDirectory);
        return;
    }
    directory_ = full;
    // Set before reading, because readDirectory replaces this text with the first entry's when the
    // list has the focus.
    setInput(mask_);
    readDirectory();
}

void FileDialog::entryChosen(int index) {
    if (index < 0 || index >= static_cast<int>(listing_.entries.size())) return;
    const DirEntry& entry = listing_.entries[index];
    if (entry.isDirectory) {
        changeDirectory(joinPath(directory_, entry.name));
        return;
    }
    setInput(entry.name);
    // Choosing in the list ends like the OK command, so the bare name set above is still completed
    // to a full one by acceptTypedName.
    putEvent(Event::command(cmOK));
}

// Wildcards and directories change what is listed (false: the dialog stays);
// a file name is completed to a full name in the input line (true).
bool FileDialog::acceptTypedName() {
    const FileDialogTexts& t = fileDialogTexts();
    std::string typed = input_->text();
    if (typed.empty()) return false;
    std::string path = joinPath(directory_, typed);
    std::string name = baseNameOf(path);
    // A bare name stays in the dialog's directory even once that is removed:
    // saving there then fails like any file that cannot be created.
    bool bare = typed.find('/') == std::string::npos;
    auto dir = bare ? std::optional<std::string>(directory_) : common::resolveExistingPath(directoryOf(path));
    if (!dir || !(bare || isDirectory(*dir))) {
        showError(t.invalidDirectory);
        return false;
    }
    if (hasWildcards(name)) {
        mask_ = name;
        changeDirectory(*dir);
        return false;
    }
    auto existing = common::resolveExistingPath(path);
    if (name.empty() || (existing && isDirectory(*existing))) {
        changeDirectory(existing ? *existing : *dir);
        return false;
    }
    if (!isValidFileName(name)) {
        showError(t.invalidFileName);
        return false;
    }
    std::string full = fullPathOf(chosenFile(*dir, name, existing, mask_));
    if (full.empty()) {
        showError(t.invalidFileName);
        return false;
    }
    setInput(full);
    return true;
}

bool FileDialog::valid(uint16_t command) {
    // These two skip the typed name; otherwise Cancel with a bad name in the line would show an
    // error and keep the dialog open.
    if (command == cmValid || command == cmCancel) return Dialog::valid(command);
    return acceptTypedName() && Dialog::valid(command);
}

uint16_t runFileDialog(const std::string& wildcard, const std::string& title, const std::string& inputLabel,
                       uint8_t options, uint8_t historyId, std::string& name) {
    Program* app = Program::application();
    if (!app) return cmCancel;
    auto* dialog = createdOrReported<FileDialog>(wildcard, title, inputLabel, options, historyId);
    if (!dialog) return cmCancel;
    DialogData data{name};
    uint16_t command = app->executeDialog(dialog, &data);
    // On cancel the caller's name stays untouched.
    if (command != cmCancel) name = std::get<std::string>(data[0]);
    return command;
}

}  // namespace tui
