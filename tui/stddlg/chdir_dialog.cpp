/*
 * Shows a directory as an indented tree beside an input line and makes the typed directory current
 * on OK. showDirectory is the one place that rebuilds the tree, and it sets the focus and the line
 * to match; the constructor and both button commands go through it. Moving the focus in the tree
 * changes only the line, through entryFocused. The process's directory changes only in valid, so
 * leaving the dialog in another way keeps it.
 */
#include "tui/stddlg/chdir_dialog.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

#include "common/dos_name.h"
#include "tui/controls/button.h"
#include "tui/controls/history.h"
#include "tui/controls/input_line.h"
#include "tui/controls/list_viewer.h"
#include "tui/controls/message_box.h"
#include "tui/controls/scroll_bar.h"
#include "tui/controls/static_text.h"
#include "tui/stddlg/dir_listing.h"
#include "tui/terminal/box_chars.h"
#include "tui/textedit/file_text.h"

namespace tui {

ChDirDialogTexts& chDirDialogTexts() {
    static ChDirDialogTexts texts;
    return texts;
}

namespace {

std::vector<std::string> subdirectoriesOf(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    // A directory that cannot be opened counts as having no subdirectories, so the tree still
    // shows the path down to it.
    if (!dir) return names;
    while (dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        // isDirectory follows symbolic links, so a link to a directory is listed too.
        if (isDirectory(joinPath(directory, name))) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), comesBeforeInListing);
    return names;
}

constexpr uint8_t treeCorner = boxBottomLeft, treeTee = boxTeeRight, treeLine = boxHorizontal;
// The tree's rows in a dialog of its own size.
constexpr int treeTop = 6, treeEnd = 15;

// Whether another entry of the same level follows under the same parent.
bool hasLaterSibling(const std::vector<DirectoryTreeEntry>& entries, std::size_t index) {
    // The scan passes over deeper entries, which belong to this one's subtree, and stops at the
    // first shallower one, where the parent's children end.
    int level = entries[index].level;
    for (std::size_t i = index + 1; i < entries.size() && entries[i].level >= level; ++i)
        if (entries[i].level == level) return true;
    return false;
}

}  // namespace

// Builds a chain of ancestors followed by one level of children. For "/usr/lib" the levels are:
// top entry 0, "/" 1, "usr" 2, "lib" 3, and the subdirectories of lib 4.
std::vector<DirectoryTreeEntry> directoryTreeFor(const std::string& directory, const std::string& topEntry) {
    std::vector<DirectoryTreeEntry> entries{{topEntry, "", 0}, {"/", "/", 1}};
    std::string path;
    std::size_t start = 1;
    while (start < directory.size()) {
        std::size_t slash = directory.find('/', start);
        if (slash == std::string::npos) slash = directory.size();
        std::string part = directory.substr(start, slash - start);
        // Repeated or trailing slashes give empty parts, which add no entry.
        if (!part.empty()) {
            path += "/" + part;
            // Each entry so far is one level deeper than the one before, so the count of entries
            // is the next level.
            entries.push_back({part, path, static_cast<int>(entries.size())});
        }
        start = slash + 1;
    }
    // Taken before the loop, since entries grows there while all the subdirectories share this
    // level.
    int level = static_cast<int>(entries.size());
    for (const std::string& name : subdirectoriesOf(directory.empty() ? "/" : directory))
        entries.push_back({name, (path.empty() ? "" : path) + "/" + name, level});
    return entries;
}

// The tree: each entry indented under its parent.
class DirectoryTree : public ListViewer {
public:
    DirectoryTree(const Rect& bounds, ScrollBar* scrollBar, ChDirDialog& dialog)
        : ListViewer(bounds, 1, nullptr, scrollBar), dialog_(dialog) {}

    std::string getText(int item) const override {
        const auto& entries = dialog_.entries_;
        if (item < 0 || item >= static_cast<int>(entries.size())) return "";
        const DirectoryTreeEntry& e = entries[item];
        std::string text;
        if (e.level > 0) {
            // The top entry has no branch and "/" no indent; each further level adds two columns,
            // so level 3 starts after four spaces.
            text.append(static_cast<std::size_t>(e.level - 1) * 2, ' ');
            text += static_cast<char>(hasLaterSibling(entries, static_cast<std::size_t>(item)) ? treeTee : treeCorner);
            text += static_cast<char>(treeLine);
        }
        text += e.name;
        return text;
    }
    // Enter or a double click does what the change button does.
    void selectItem(int) override { putEvent(Event::command(cmChangeDir)); }
    void handleEvent(Event& event) override {
        // Comparing the focus before and after catches a move however the event caused it, and
        // leaves the input line alone when nothing moved.
        int before = focused();
        ListViewer::handleEvent(event);
        if (focused() != before) dialog_.entryFocused(focused());
    }

private:
    ChDirDialog& dialog_;
};

ChDirDialog::ChDirDialog(uint8_t historyId) : Dialog(Rect(0, 0, 50, 17), chDirDialogTexts().title) {
    const ChDirDialogTexts& t = chDirDialogTexts();
    options |= ofCentered;
    input_ = new InputLine(Rect(3, 3, 43, 4), static_cast<int>(maxPathLength));
    insert(input_);
    insert(new Label(Rect(2, 2, 3 + hotTextWidth(t.nameLabel), 3), t.nameLabel, input_));
    insert(new History(Rect(43, 3, 46, 4), input_, historyId));
    bar_ = new ScrollBar(Rect(33, treeTop, 34, treeEnd));
    tree_ = new DirectoryTree(Rect(3, treeTop, 33, treeEnd), bar_, *this);
    insert(tree_);
    insert(bar_);
    insert(new Label(Rect(2, 5, 3 + hotTextWidth(t.treeLabel), 6), t.treeLabel, tree_));
    insert(new Button(Rect(36, 6, 47, 8), t.okButton, cmOK, bfDefault));
    insert(new Button(Rect(36, 9, 47, 11), t.chdirButton, cmChangeDir));
    insert(new Button(Rect(36, 12, 47, 14), t.revertButton, cmRevert));
    selectNext(false);
    // Comes last because showDirectory uses both input_ and tree_.
    showDirectory(currentDirectory());
}

// A short screen ends the tree and its bar at the frame (one row at least),
// so the focused directory stays in sight.
void ChDirDialog::changeBounds(const Rect& bounds) {
    Dialog::changeBounds(bounds);
    // The end row is exclusive. A height of 17 gives 16, held to 15, for the full nine rows; a
    // height of 12 ends at 11 with five rows; a height of 5 is raised to 7, which leaves one row.
    int end = std::clamp(size_.y - 1, treeTop + 1, treeEnd);
    tree_->changeBounds(Rect(3, treeTop, 33, end));
    bar_->changeBounds(Rect(33, treeTop, 34, end));
}

std::string ChDirDialog::typedDirectory() const { return input_->text(); }

void ChDirDialog::showDirectory(const std::string& directory) {
    treeDirectory_ = directory;
    entries_ = directoryTreeFor(directory, chDirDialogTexts().topEntry);
    tree_->setRange(static_cast<int>(entries_.size()));
    // the focus on the directory itself
    auto own = std::find_if(entries_.begin(), entries_.end(),
                            [&](const DirectoryTreeEntry& e) { return e.path == directory; });
    // If no entry has exactly this path, as with a trailing slash, the focus goes to index 1, the
    // "/" entry.
    tree_->focusItem(own == entries_.end() ? 1 : static_cast<int>(own - entries_.begin()));
    input_->setText(directory);
    input_->selectAll(true);
}

void ChDirDialog::entryFocused(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    const std::string& path = entries_[index].path;
    // The top entry has no path of its own and stands for the root.
    input_->setText(path.empty() ? "/" : path);
    input_->selectAll(true);
}

void ChDirDialog::handleEvent(Event& event) {
    // Both commands are handled and cleared here, so Dialog::handleEvent does not see them.
    if (event.what == evCommand && (event.message.command == cmChangeDir || event.message.command == cmRevert)) {
        if (event.message.command == cmRevert) {
            showDirectory(currentDirectory());
        } else {
            int index = tree_->focused();
            if (index >= 0 && index < static_cast<int>(entries_.size())) {
                const std::string& path = entries_[index].path;
                // The conditional makes a new string, and that matters: showDirectory replaces
                // entries_ while still using its argument, so passing path itself would leave it
                // with a dangling reference.
                showDirectory(path.empty() ? "/" : path);
            }
        }
        clearEvent(event);
        return;
    }
    Dialog::handleEvent(event);
}

bool ChDirDialog::valid(uint16_t command) {
    // Only OK changes the directory; other commands get the base class's answer.
    if (command != cmOK) return Dialog::valid(command);
    std::string typed = input_->text();
    // An empty line stands for ".", so OK then keeps the current directory.
    auto resolved = common::resolveExistingPath(typed.empty() ? "." : typed);
    // Changing the directory is itself the test: if chdir refuses, the user gets a message and the
    // dialog stays open.
    if (!resolved || ::chdir(resolved->c_str()) != 0) {
        messageBox(chDirDialogTexts().invalidDirectory, mfError | mfOKButton);
        return false;
    }
    // noted at once: should it be removed later, names still go to it
    currentDirectory();
    return Dialog::valid(command);
}

}  // namespace tui
