/*
 * Covers the file dialog's helpers: DOS mask matching, directory listing and the one-line
 * description of an entry. The mask tests work on plain strings, the listing test on real files in
 * a temporary directory, and the format test on hand-made entries with fixed local times.
 */
#include <sys/stat.h>
#include <utime.h>

#include "tests/support/temp_dir_test.h"
#include "tests/tui/textedit/local_time.h"
#include "tui/stddlg/dir_listing.h"
#include "tui/stddlg/dos_mask.h"

namespace tui {
namespace {

TEST(DosMask, MatchesAsDosDoes) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // "*.*" accepts a name without a dot, but a bare "*" refuses one that has an extension. A "?"
    // at the end of the stem may match nothing, so "a?.txt" takes a.txt and ab.txt but not
    // abc.txt. Case is folded for Mazowia letters too: 0x86 matches 0x8F.
    const Case cases[] = {
        // clang-format off
        {"prog.kci", "*.KCI", true},  {"PROG.KCI", "*.kci", true},  {"prog.kcix", "*.KCI", false},
        {"readme", "*.*", true},      {"a.b.c", "*.c", true},        {"readme", "*", true},
        {"prog.kci", "*", false},     {"ab.txt", "a?.txt", true},    {"a.txt", "a?.txt", true},
        {"abc.txt", "a?.txt", false}, {"x.kci", "prog.kci", false},  {"\x86" "x.kci", "\x8F" "X.KCI", true},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
    EXPECT_EQ(maskExtension("*.KCI"), ".KCI");
    EXPECT_EQ(maskExtension("*.*"), "");
    EXPECT_EQ(maskExtension("*"), "");
    EXPECT_TRUE(hasWildcards("a?"));
    EXPECT_FALSE(hasWildcards("abc.kci"));
}

using DirListingTest = TempDirTest;

TEST_F(DirListingTest, FilesByMaskThenDirectoriesWithParent) {
    writeFile(path("b.kci"), "12345");
    writeFile(path("A.KCI"), "");
    writeFile(path("notes.txt"), "");
    std::filesystem::create_directory(path("sub"));
    std::filesystem::create_directory(path("Lib.kci"));
    // The mask filters files only, so sub is listed although it does not match, and Lib.kci stands
    // among the directories although it does.
    DirListing listing = listDirectory(dir, "*.KCI");
    ASSERT_FALSE(listing.unreadable);
    std::vector<std::string> names;
    for (const DirEntry& e : listing.entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"A.KCI", "b.kci", "../", "Lib.kci/", "sub/"}));
    EXPECT_EQ(listing.entries[1].size, 5u);
    EXPECT_TRUE(listDirectory(path("missing"), "*.*").unreadable);
}

TEST(EntryInfo, ExactFormatWithTwelveHourClock) {
    FileInfoTexts polish;
    polish.months = {"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz", "Paz", "Lis", "Gru"};
    polish.directorySize = "<Katalog>";
    struct Case {
        DirEntry entry;
        const FileInfoTexts& texts;
        const char* expected;
    };
    FileInfoTexts english;
    // The name is padded to 13 columns and the size to 10, where a directory shows its text and
    // not its 4096 bytes. Hour 0 prints as 12am and hour 12 as 12pm.
    const Case cases[] = {
        // clang-format off
        {{"PROG.KCI", false, 1234, localTime(2024, 2, 5, 0, 7)}, polish, " PROG.KCI     1234      Lut  5, 2024  12:07am"},
        {{"PROG.KCI", false, 1234, localTime(2024, 2, 5, 12, 0)}, polish, " PROG.KCI     1234      Lut  5, 2024  12:00pm"},
        {{"SRC", true, 4096, localTime(1999, 12, 31, 23, 59)}, polish, " SRC          <Katalog> Gru 31, 1999  11:59pm"},
        {{"x", true, 0, localTime(2001, 7, 14, 9, 30)}, english, " x            <Dir>     Jul 14, 2001   9:30am"},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(formatEntryInfo(c.entry, c.texts), c.expected);
}

}  // namespace
}  // namespace tui
