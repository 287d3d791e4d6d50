// The change-directory dialog: an input line with the directory's name and a
// tree from a top entry through "/" and the components of the directory
// down to its subdirectories. OK makes the typed directory current; the
// change button (cmChangeDir) moves tree and line to the directory focused in
// the tree; the revert button (cmRevert) brings both back to the current one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tui/controls/dialog.h"

namespace tui {

class InputLine;
class DirectoryTree;
class ScrollBar;

struct ChDirDialogTexts {
    std::string title = "Change Directory";
    std::string nameLabel = "Directory ~n~ame";
    std::string treeLabel = "Directory ~t~ree";
    std::string okButton = "O~K~";
    std::string chdirButton = "~C~hdir";
    std::string revertButton = "~R~evert";
    std::string invalidDirectory = "Invalid directory.";
    std::string topEntry = "Drives";
};
ChDirDialogTexts& chDirDialogTexts();

struct DirectoryTreeEntry {
    std::string name;  // as shown
    std::string path;  // "" for the top entry
    int level = 0;
};

// The entries of the tree shown for a directory (an absolute path).
std::vector<DirectoryTreeEntry> directoryTreeFor(const std::string& directory, const std::string& topEntry);

class ChDirDialog : public Dialog {
public:
    explicit ChDirDialog(uint8_t historyId);

    const std::string& treeDirectory() const { return treeDirectory_; }
    const std::vector<DirectoryTreeEntry>& entries() const { return entries_; }
    std::string typedDirectory() const;

    void handleEvent(Event& event) override;
    bool valid(uint16_t command) override;
    void changeBounds(const Rect& bounds) override;

private:
    friend class DirectoryTree;
    void showDirectory(const std::string& directory);
    void entryFocused(int index);

    std::string treeDirectory_;
    std::vector<DirectoryTreeEntry> entries_;
    InputLine* input_;
    DirectoryTree* tree_;
    ScrollBar* bar_;
};

}  // namespace tui
