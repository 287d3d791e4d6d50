// The file dialog (open and save as): an input line with its history, the
// list of matching files and the subdirectories, an information pane about
// the focused entry. Its data is the name; after any end but cancel it holds
// the chosen file's full name.
#pragma once
#include <cstdint>
#include <string>

#include "tui/controls/dialog.h"
#include "tui/stddlg/dir_listing.h"

namespace tui {

class InputLine;
class FileList;
class FileInfoPane;
class ScrollBar;

struct FileDialogTexts {
    std::string filesLabel = "~F~iles";
    std::string openButton = "~O~pen";
    std::string okButton = "O~K~";
    std::string cancelButton = "Cancel";
    std::string invalidDirectory = "Invalid drive or directory.";
    std::string invalidFileName = "Invalid file name.";
    std::string tooManyFiles = "Too many files.";
    FileInfoTexts info;
};
FileDialogTexts& fileDialogTexts();

enum FileDialogOption : uint8_t {
    fdOKButton = 0x01,
    fdOpenButton = 0x02,
};

class FileDialog : public Dialog {
public:
    FileDialog(const std::string& wildcard, const std::string& title, const std::string& inputLabel, uint8_t options,
               uint8_t historyId);

    const std::string& directory() const { return directory_; }
    const std::string& mask() const { return mask_; }
    std::string fileName() const;
    const DirListing& listing() const { return listing_; }

    bool valid(uint16_t command) override;
    void changeBounds(const Rect& bounds) override;

private:
    friend class FileList;
    void takeInitialName(const std::string& name);
    void readDirectory();
    void entryFocused(int index);
    void entryChosen(int index);
    void changeDirectory(const std::string& path);
    bool acceptTypedName();
    void showError(const std::string& text);
    void setInput(const std::string& text);
    void placeListAndPane();

    std::string directory_;
    std::string mask_;
    DirListing listing_;
    InputLine* input_;
    FileList* list_;
    ScrollBar* bar_;
    FileInfoPane* info_;
};

// Runs a file dialog modally with `name` as its data; after any end but
// cancel, name holds the chosen file's full name. A dialog there is no
// memory for is reported and counts as cancelled.
uint16_t runFileDialog(const std::string& wildcard, const std::string& title, const std::string& inputLabel,
                       uint8_t options, uint8_t historyId, std::string& name);

}  // namespace tui
