#include <filesystem>

#include "ide_fixture.h"
#include "tui/controls/dialog.h"
#include "tui/terminal/keys.h"
#include "tui/textedit/editor_window.h"

namespace {

using namespace tui;

class DialogsTest : public IdeTest {
protected:
    bool dialogTitled(const std::string& title) const {
        for (View* v : app->desktop()->subviews())
            if (auto* d = dynamic_cast<Dialog*>(v); d && d->title() == title) return true;
        return false;
    }
    // The sides and bottom of the dialog's frame are all frame lines: no
    // control painted over them.
    void expectFrameWhole(const Dialog& d) const {
        Rect r = d.bounds().moved(app->desktop()->origin().x, app->desktop()->origin().y);
        for (int y = r.a.y + 1; y < r.b.y - 1; ++y) {
            EXPECT_EQ(term->cellAt(r.a.x, y).ch, 0xBA) << "left side, row " << y;
            EXPECT_EQ(term->cellAt(r.b.x - 1, y).ch, 0xBA) << "right side, row " << y << ": " << row(y);
        }
        for (int x = r.a.x + 1; x < r.b.x - 1; ++x)
            EXPECT_EQ(term->cellAt(x, r.b.y - 1).ch, 0xCD) << "bottom, column " << x;
    }
    // Tab and Shift+Tab only ever reach controls that can be seen.
    void tabThrough(int steps, uint16_t key) {
        for (int i = 0; i < steps; ++i) {
            term->pushKey(key);
            then([&] {
                Dialog* d = shownDialog();
                ASSERT_NE(d, nullptr);
                View* focused = d->current();
                ASSERT_NE(focused, nullptr);
                EXPECT_FALSE(d->subviewArea(*focused).intersection(focused->bounds()).empty())
                    << "focus out of sight at " << focused->origin().x << "," << focused->origin().y;
            });
        }
    }
};

// At 40x12 the dialogs are cut by their frames; Tab skips what is cut off,
// and Enter and Esc still end them.
TEST_F(DialogsTest, SmallScreenDialogsKeepTheirFrameAndReachableControls) {
    struct Case {
        const char* name;
        std::vector<uint16_t> opening;  // commands (cmNew first where an editor is needed)
        std::string title;
        uint16_t endKey;
    };
    const Case cases[] = {
        {"open", {cmOpen}, "Otworz plik", kbEnter},
        {"save as", {cmNew, cmSaveAs}, "~Z~apisz jako", kbEsc},
        {"find", {cmNew, cmFind}, "Find", kbEsc},
        {"replace", {cmNew, cmReplace}, "Replace", kbEnter},
        {"change directory", {cmChangeDir}, "Zmien katalog", kbEsc},
    };
    writeFile("a.kci", "A\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(40, 12);
        for (uint16_t command : c.opening) term->pushEvent(Event::command(command));
        then([&] {
            Dialog* d = shownDialog();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->title(), c.title);
            expectFrameWhole(*d);
        });
        tabThrough(12, kbTab);
        tabThrough(12, kbShiftTab);
        term->pushKey(c.endKey);
        then([&] { EXPECT_FALSE(dialogTitled(c.title)); });
        run();
        app.reset();
    }
}

TEST_F(DialogsTest, SmallScreenFileDialogShowsARowOfItsList) {
    writeFile("a.kci", "A\r\n");
    for (int height : {12, 10}) {  // the information pane gives way first
        start(40, height);
        term->pushKey(kbF3);
        then([&] { EXPECT_NE(row(7).find("a.kci"), std::string::npos) << height << ": " << row(7); });
        term->pushKeys({kbTab, kbEnter});  // into the list, take its entry
        then([&] {
            auto* window = dynamic_cast<EditorWindow*>(app->desktop()->activeWindow());
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->editor()->fileName(), path("a.kci"));
        });
        run();
        app.reset();
    }
}

// Each entry but the last of its level hangs on a tee; the names come in the
// file list's order (case ignored), not byte order.
TEST_F(DialogsTest, DirectoryTreeBranchesInListingOrder) {
    for (const char* name : {"beta", "Gamma", "Alfa"}) std::filesystem::create_directory(name);
    start();
    term->pushEvent(Event::command(cmChangeDir));
    then([&] {
        const char* tee = "\xC3\xC4";
        const char* corner = "\xC0\xC4";
        Point alfa = term->find(std::string(tee) + "Alfa");
        Point beta = term->find(std::string(tee) + "beta");
        Point gamma = term->find(std::string(corner) + "Gamma");
        ASSERT_GE(alfa.y, 0);
        EXPECT_EQ(beta.y, alfa.y + 1);
        EXPECT_EQ(gamma.y, alfa.y + 2);
        // the directory itself is the only entry of its level
        std::string own = std::filesystem::path(dir).filename().string();
        EXPECT_EQ(term->find(std::string(corner) + own).y, alfa.y - 1);
    });
    run();
}

}  // namespace
