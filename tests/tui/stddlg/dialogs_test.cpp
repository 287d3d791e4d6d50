/*
 * Drives the file and change-directory dialogs with scripted keys and checks both what the screen
 * shows and what the dialogs hand back. A script of keys, text and actions is queued on the
 * terminal first; executeDialog then plays it and returns once a key ends the dialog, so
 * expectations about an open dialog sit inside actions. DialogData carries the starting name in
 * and the chosen one out. The tests work on real files and directories, and some alter state that
 * outlives a dialog: the shared dialog texts and the current directory of the process.
 */
#include <utime.h>

#include "tests/tui/textedit/editor_fixture.h"
#include "tests/tui/textedit/local_time.h"
#include "tui/controls/button.h"
#include "tui/stddlg/chdir_dialog.h"
#include "tui/stddlg/dir_listing.h"
#include "tui/stddlg/file_dialog.h"
#include "tui/textedit/file_text.h"

namespace tui {
namespace {

// Gives a file fixed access and modification times, so that the date shown for it can be compared
// as exact text.
void setTime(const std::string& name, std::time_t when) {
    utimbuf times{when, when};
    ::utime(name.c_str(), &times);
}

class FileDialogTest : public EditorAppTest {
protected:
    // The names mix upper and lower case so that matching without regard to case is exercised. The
    // times are set last, because creating an entry inside a directory changes that directory's
    // own modification time.
    void SetUp() override {
        EditorAppTest::SetUp();
        writeFile(path("prog.kci"), "12345");
        writeFile(path("LIB.KCI"), "1");
        writeFile(path("notes.txt"), "");
        std::filesystem::create_directory(path("sub"));
        std::filesystem::create_directory(path("Zeta"));
        setTime(path("LIB.KCI"), localTime(2024, 2, 5, 15, 4));
        setTime(path("sub"), localTime(2023, 11, 30, 0, 30));
    }
    void TearDown() override {
        // The texts are shared by the whole process, so a test that translates them would
        // otherwise change what later tests see.
        fileDialogTexts() = FileDialogTexts{};
        EditorAppTest::TearDown();
    }
    // The script must be queued before this call, which does not return until the dialog ends. The
    // pointer is kept in the fixture so that actions can look into the dialog while it is open.
    uint16_t runOpenDialog(DialogData& data) {
        auto* d = new FileDialog("*.*", "Open a File", "~N~ame", fdOpenButton, 100);
        dialog = d;
        return app->executeDialog(d, &data);
    }
    FileDialog* dialog = nullptr;
};

TEST_F(FileDialogTest, ListsMatchingFilesAndSubdirectoriesWithTheInformationPane) {
    fileDialogTexts().info.months = {"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze",
                                     "Lip", "Sie", "Wrz", "Paz", "Lis", "Gru"};
    fileDialogTexts().info.directorySize = "<Katalog>";
    DialogData data{std::string("*.KCI")};
    term->pushAction([&] {
        EXPECT_EQ(dialog->mask(), "*.KCI");
        for (const char* shown :
             {"LIB.KCI", "prog.kci", "../", "Zeta/", "sub/", "Open a File", "Name", "Files", "Open", "Cancel"})
            EXPECT_TRUE(term->contains(shown)) << shown;
        // The mask filters files alone: the subdirectories above are listed although their names
        // do not match it.
        EXPECT_FALSE(term->contains("notes.txt"));
        // The pane describes the first entry of the list before any key is pressed. The time 15:04
        // set in SetUp shows as 3:04pm, and the month comes from the replaced texts.
        EXPECT_TRUE(term->contains(" LIB.KCI      1         Lut  5, 2024   3:04pm"));
        EXPECT_TRUE(term->contains(dir + "/*.KCI"));
    });
    term->pushKey(kbTab);  // to the list
    term->pushKeys({kbDown, kbDown, kbDown});
    term->pushAction([&] {
        // Three steps down from LIB.KCI reach sub. Half past midnight shows as 12:30am, and the
        // directory text stands in place of a size.
        EXPECT_TRUE(term->contains(" sub          <Katalog> Lis 30, 2023  12:30am"));
        EXPECT_TRUE(term->contains("sub/*.KCI"));  // the input line follows the list
    });
    term->pushKey(kbEsc);
    EXPECT_EQ(runOpenDialog(data), cmCancel);
    // Cancel leaves the caller's data as it was, even though the input line had changed to follow
    // the list.
    EXPECT_EQ(std::get<std::string>(data[0]), "*.KCI");
}

TEST_F(FileDialogTest, ABareNameGetsTheDirectoryAndTheMasksExtension) {
    struct Case {
        const char* typed;
        std::string chosen;
    };
    const Case cases[] = {
        // clang-format off
        {"prog", path("prog.kci")},           // completed, then found ignoring case
        {"fresh", path("fresh.KCI")},
        {"notes.txt", path("notes.txt")},
        {"sub/../LIB.KCI", path("LIB.KCI")},
        // clang-format on
    };
    // The data is made anew for each case because OK overwrites the mask with the chosen name. The
    // typed text replaces the mask in the input line, so nothing has to be erased first.
    for (const Case& c : cases) {
        DialogData data{std::string("*.KCI")};
        term->pushText(c.typed);
        term->pushKey(kbEnter);
        EXPECT_EQ(runOpenDialog(data), cmOK) << c.typed;
        EXPECT_EQ(std::get<std::string>(data[0]), c.chosen) << c.typed;
    }
}

TEST_F(FileDialogTest, TypedWildcardsAndDirectoriesChangeTheList) {
    DialogData data{std::string("*.KCI")};
    // A wildcard followed by Enter filters the list again and keeps the dialog open. The new mask
    // then survives the change to sub below.
    term->pushText("*.txt");
    term->pushKey(kbEnter);
    term->pushAction([&] {
        EXPECT_TRUE(term->contains("notes.txt"));
        EXPECT_FALSE(term->contains("LIB.KCI"));
    });
    term->pushText("sub");
    term->pushKey(kbEnter);
    term->pushAction([&] {
        EXPECT_EQ(dialog->directory(), path("sub"));
        EXPECT_EQ(dialog->fileName(), "*.txt");
    });
    term->pushText("nowhere/x.kci");
    term->pushKey(kbEnter);
    term->pushAction([&] { EXPECT_TRUE(term->contains("Invalid drive or directory.")); });
    term->pushKey(kbEnter);  // the message's OK; the wrong name stays to be mended
    term->pushKeys({kbHome, kbEnd});
    // Shift+Home from the end of the line selects the whole wrong name, so the text typed next
    // replaces it instead of being added to it.
    term->pushKey(kbHome, kbShift);
    term->pushText(std::string(300, 'x'));  // longer than any full name may be
    term->pushKey(kbEnter);
    term->pushAction([&] { EXPECT_TRUE(term->contains("Invalid file name.")); });
    term->pushKey(kbEnter);
    term->pushKey(kbEnd);
    term->pushKey(kbHome, kbShift);
    term->pushText("..");
    term->pushKey(kbEnter);
    term->pushAction([&] { EXPECT_EQ(dialog->directory(), dir); });
    term->pushKey(kbEsc);
    EXPECT_EQ(runOpenDialog(data), cmCancel);
}

TEST_F(FileDialogTest, OnAShortScreenTheInformationPaneStaysInsideTheFrame) {
    term->pushResize(60, 20);
    // This first run does nothing but take in the new size and quit, so the dialog below is laid
    // out for 60 by 20 from the start instead of being shrunk while open.
    term->pushEvent(Event::command(cmQuit));
    run();
    DialogData data{std::string("*.KCI")};
    term->pushAction([&] {
        // The screen row of the bottom frame line. The pane has to be on the row just above it and
        // must not overwrite the frame itself.
        int bottom = dialog->makeGlobal({0, 0}).y + dialog->size().y - 1;
        EXPECT_EQ(dialog->size().y, 18);
        EXPECT_EQ(term->rowText(bottom).find("LIB.KCI"), std::string::npos) << term->screenText();
        EXPECT_NE(term->rowText(bottom - 1).find(" LIB.KCI "), std::string::npos) << term->screenText();
    });
    term->pushKey(kbEsc);
    EXPECT_EQ(runOpenDialog(data), cmCancel);
}

TEST_F(FileDialogTest, SaveAsStartsFromTheEditorsNameAndReturnsItsChoice) {
    // A full path is split on the way in: its directory becomes the one listed and its last part
    // the file name. No old.kci exists in sub, and the name is still accepted.
    DialogData data{path("sub/old.kci")};
    auto* d = new FileDialog("*.*", "~Z~apisz jako", "~N~azwa", fdOKButton, 101);
    term->pushAction([&] {
        EXPECT_TRUE(term->contains("~Z~apisz jako"));  // titles show their tildes
        EXPECT_TRUE(term->contains(" OK "));
        EXPECT_FALSE(term->contains("Open"));
        EXPECT_EQ(d->directory(), path("sub"));
        EXPECT_EQ(d->fileName(), "old.kci");
    });
    term->pushKey(kbEnter);
    EXPECT_EQ(app->executeDialog(d, &data), cmOK);
    EXPECT_EQ(std::get<std::string>(data[0]), path("sub/old.kci"));
}

// The current directory removed under the program: the dialogs stay in it
// by its last name, and a bare name typed there is a file there, never one
// in "/".
TEST_F(FileDialogTest, ARemovedCurrentDirectoryIsKeptByItsName) {
    std::filesystem::create_directory(path("gone"));
    std::filesystem::current_path(path("gone"));
    // The name is read while the directory still exists, since the system cannot report the path
    // of a current directory that has been removed.
    EXPECT_EQ(currentDirectory(), path("gone"));
    std::filesystem::remove(path("gone"));
    const std::string typed = "kolcan_removed_cwd_probe.kci";
    DialogData data{std::string("*.KCI")};
    auto* d = new FileDialog("*.*", "~Z~apisz jako", "~N~azwa", fdOKButton, 101);
    term->pushAction([&] { EXPECT_EQ(d->directory(), path("gone")); });
    term->pushText(typed);
    term->pushKey(kbEnter);
    EXPECT_EQ(app->executeDialog(d, &data), cmOK);
    EXPECT_EQ(std::get<std::string>(data[0]), path("gone/" + typed));
    // Joining a bare name to an empty directory would give a path directly under the root, so that
    // place is checked as well.
    EXPECT_FALSE(exists("/" + typed));

    auto* chdir = new ChDirDialog(0);
    term->pushAction([&] { EXPECT_EQ(chdir->typedDirectory(), path("gone")); });
    term->pushKey(kbEsc);
    app->executeDialog(chdir);
}

using ChDirDialogTest = EditorAppTest;

TEST_F(ChDirDialogTest, TreeFromTheTopEntryThroughEveryComponent) {
    std::filesystem::create_directory(path("one"));
    std::filesystem::create_directory(path("two"));
    auto entries = directoryTreeFor(dir, "Drives");
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "Drives");
    EXPECT_EQ(entries[1].name, "/");
    // Counted from the end, because the number of components above the directory depends on where
    // it lies. The last three entries are the directory itself, one and two.
    EXPECT_EQ(entries[entries.size() - 3].path, dir);
    EXPECT_EQ(entries[entries.size() - 2].path, path("one"));
    EXPECT_EQ(entries.back().name, "two");
    EXPECT_EQ(entries.back().level, entries[entries.size() - 3].level + 1);
    auto root = directoryTreeFor("/", "Drives");
    EXPECT_EQ(root[1].path, "/");
    EXPECT_EQ(root[2].level, 2);
}

TEST_F(ChDirDialogTest, ChangeRevertAndOk) {
    std::filesystem::create_directory(path("one"));
    std::filesystem::create_directory(path("one/deep"));
    std::filesystem::create_directory(path("two"));
    auto* d = new ChDirDialog(0);
    term->pushAction([&] {
        EXPECT_TRUE(term->contains("Change Directory"));
        EXPECT_TRUE(term->contains("Drives"));
        EXPECT_EQ(d->typedDirectory(), dir);
    });
    term->pushKey(kbTab);   // to the tree, focused on the current directory
    term->pushKey(kbDown);  // its first subdirectory
    term->pushAction([&] { EXPECT_EQ(d->typedDirectory(), path("one")); });
    term->pushEvent(Event::command(cmChangeDir));
    term->pushAction([&] {
        EXPECT_EQ(d->treeDirectory(), path("one"));
        EXPECT_TRUE(term->contains("deep"));
        EXPECT_FALSE(term->contains("two"));
        // Changing the directory within the dialog rebuilds its tree and leaves the process where
        // it was, which is what lets cmRevert return to it.
        EXPECT_EQ(currentDirectory(), dir);  // only OK changes it
    });
    term->pushEvent(Event::command(cmRevert));
    term->pushAction([&] {
        EXPECT_EQ(d->treeDirectory(), dir);
        EXPECT_EQ(d->typedDirectory(), dir);
    });
    term->pushKey(kbShiftTab);  // back to the input line
    // The focus has to be on the input line by now, since current() is whichever view has the
    // focus. The text is set directly and replaces what stood there.
    term->pushAction([&] { d->current()->setData(std::string("/no/such/dir")); });
    // Enter presses OK, but a directory that does not exist keeps the dialog open behind the
    // message. The script can therefore correct the name and press Enter again.
    term->pushKey(kbEnter);
    term->pushAction([&] { EXPECT_TRUE(term->contains("Invalid directory.")); });
    term->pushKey(kbEnter);
    term->pushAction([&] { d->current()->setData(path("two")); });
    term->pushKey(kbEnter);
    EXPECT_EQ(app->executeDialog(d), cmOK);
    EXPECT_EQ(currentDirectory(), path("two"));
}

// On a short screen the tree ends at the frame, so the focused directory,
// the tree's last entry, is still in sight.
TEST_F(ChDirDialogTest, AShortScreenKeepsTheFocusedDirectoryInSight) {
    // The directory has no subdirectories here, so its own line is the last in the tree and
    // carries the closing branch.
    std::string own = "\xC0\xC4" + std::filesystem::path(dir).filename().string();  // └─name
    auto* d = new ChDirDialog(0);
    // Queued after the dialog is made but played while it is open, so the dialog is cut to a
    // desktop of 40 by 10. That covers screen rows 1 to 10, which makes row 9 the last one inside
    // the frame.
    term->pushResize(40, 12);
    term->pushAction([&] {
        EXPECT_TRUE(term->contains(own));
        EXPECT_EQ(term->rowText(9)[39], '\xBA');  // the frame closes the last row
        // the OK button's caption is cut by the frame: no piece of its face shows
        Point face = d->makeGlobal({36, 6});
        // Equal attributes two columns apart mean that both cells show the dialog's background and
        // no part of the button's colour.
        EXPECT_EQ(term->attrAt(face.x, face.y), term->attrAt(face.x - 2, face.y)) << term->screenText();
    });
    // Four Tabs go round the views still in sight. A button beyond the frame must not take the
    // focus, so each entry has to be false.
    std::vector<bool> onButton;
    for (int i = 0; i < 4; ++i) {
        term->pushKey(kbTab);
        term->pushAction([&] { onButton.push_back(dynamic_cast<Button*>(d->current()) != nullptr); });
    }
    term->pushKey(kbEnter);  // still OK, the default, though out of sight
    EXPECT_EQ(app->executeDialog(d), cmOK);
    EXPECT_EQ(onButton, std::vector<bool>(4, false));
}

}  // namespace
}  // namespace tui
