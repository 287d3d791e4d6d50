/*
 * Exercises saving, emergency copies, path normalising and size-limited loading on real files in a
 * temporary directory. Most tests put files in place, make one or more calls, then check both the
 * returned value and what the disk holds afterwards. The directory is checked as well as the
 * result, because a save that reports correctly could still leave a stray file or damage the old
 * text.
 */
#include "tui/textedit/file_save.h"
#include "tui/textedit/file_text.h"

#include <sys/stat.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir_test.h"

namespace tui {
namespace {

using FileSave = TempDirTest;

TEST_F(FileSave, KeepsTheOldVersionAsBakAndItsPermissions) {
    writeFile(path("prog.kci"), "old");
    ::chmod(path("prog.kci").c_str(), 0640);
    ASSERT_EQ(saveFileSafely(path("prog.kci"), "new\r\n", true), SaveResult::saved);
    EXPECT_EQ(readFile(path("prog.kci")), "new\r\n");
    EXPECT_EQ(readFile(path("prog.BAK")), "old");
    struct stat st {};
    ::stat(path("prog.kci").c_str(), &st);
    // The mask drops the file type bits of st_mode, so only the permission bits set by chmod are
    // compared.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // a second save replaces the backup by the version just before it
    ASSERT_EQ(saveFileSafely(path("prog.kci"), "newer", true), SaveResult::saved);
    EXPECT_EQ(readFile(path("prog.BAK")), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);  // no temporary left
}

TEST_F(FileSave, BackupNames) {
    EXPECT_EQ(backupName("/a/b/prog.kci"), "/a/b/prog.BAK");
    // Only a dot in the last path component starts an extension: the one in b.d belongs to the
    // directory, so .BAK is appended.
    EXPECT_EQ(backupName("/a/b.d/notes"), "/a/b.d/notes.BAK");
    EXPECT_EQ(backupName("x.tar.gz"), "x.tar.BAK");
    // A leading dot is part of the name, not an extension; otherwise the backup would be called
    // just .BAK.
    EXPECT_EQ(backupName("/a/.profile"), "/a/.profile.BAK");
}

TEST_F(FileSave, NewFileWithoutBackupAndSymlinkKept) {
    ASSERT_EQ(saveFileSafely(path("new.txt"), "text", true), SaveResult::saved);
    EXPECT_EQ(readFile(path("new.txt")), "text");
    EXPECT_FALSE(exists(path("new.BAK")));

    std::filesystem::create_symlink("new.txt", path("link.txt"));
    // Writing has to go through the link to new.txt. Renaming a finished temporary over link.txt
    // itself would turn the link into a plain file and leave new.txt with its old text.
    ASSERT_EQ(saveFileSafely(path("link.txt"), "via link", false), SaveResult::saved);
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
    EXPECT_EQ(readFile(path("new.txt")), "via link");
}

TEST_F(FileSave, DirectoryThatCannotHoldFilesIsCannotCreate) {
    writeFile(path("plain"), "x");
    EXPECT_EQ(saveFileSafely(path("plain/inside.txt"), "text", true), SaveResult::cannotCreate);
    EXPECT_EQ(saveFileSafely(dir, "text", true), SaveResult::cannotCreate);  // a directory is no file
}

TEST_F(FileSave, FailedWriteLeavesTheOldFileAndNoTemporary) {
    writeFile(path("big.txt"), "original");
    SaveResult result;
    {
        // The 1000 characters run into the limit of 16 partway through the save. The inner block
        // ends the limit before the checks.
        FileSizeLimit limit(16);
        result = saveFileSafely(path("big.txt"), std::string(1000, 'z'), true);
    }
    EXPECT_EQ(result, SaveResult::writeFailed);
    EXPECT_EQ(readFile(path("big.txt")), "original");
    // One entry means big.txt alone: a failed save leaves no backup behind either, although one
    // was asked for.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(FileSave, EmergencyCopyNeverOverwrites) {
    writeFile(path("a.kci"), "original");
    writeFile(path("a.kci.save"), "taken");
    // a.kci.save is taken, so the copy gets .1, and the next call finds that taken too and moves
    // on to .2. The untitled name plays no part while the text has a path.
    EXPECT_EQ(writeEmergencyCopy(path("a.kci"), "edited", "untitled.save"), path("a.kci.save.1"));
    EXPECT_EQ(writeEmergencyCopy(path("a.kci"), "again", "untitled.save"), path("a.kci.save.2"));
    EXPECT_EQ(readFile(path("a.kci.save")), "taken");
    EXPECT_EQ(readFile(path("a.kci.save.1")), "edited");
    EXPECT_EQ(readFile(path("a.kci")), "original");
}

TEST_F(FileSave, EmergencyCopyOfUntitledGoesToTheCurrentDirectory) {
    enterDir();
    // An empty path means the text was never named, so the third argument supplies the file name.
    std::string written = writeEmergencyCopy("", "scratch", "kcedit.save");
    EXPECT_EQ(written, "kcedit.save");
    EXPECT_EQ(readFile(path("kcedit.save")), "scratch");
}

TEST_F(FileSave, EmergencyCopyFallsBackToHome) {
    std::filesystem::create_directory(path("home"));
    std::string written;
    {
        // The directory gone was never created, so no copy can be written beside a.kci. The copy
        // in HOME still takes its name from a.kci, not from the untitled name.
        ScopedEnv home("HOME", path("home").c_str());
        written = writeEmergencyCopy(path("gone/a.kci"), "edited", "kcedit.save");
    }
    EXPECT_EQ(written, path("home/a.kci.save"));
    EXPECT_EQ(readFile(written), "edited");
}

TEST_F(FileSave, FullPathsAreNormalisedAndNeverCut) {
    enterDir();
    EXPECT_EQ(fullPathOf("a.kci"), path("a.kci"));
    // No x exists here, so the dots are resolved on the text of the path, without asking the disk.
    EXPECT_EQ(fullPathOf("./x/../b.kci"), path("b.kci"));
    EXPECT_EQ(fullPathOf("/../etc//x"), "/etc/x");
    // The slash and 254 letters make 255 characters, the longest path accepted; one more gives an
    // empty string rather than a shortened path that could name another file.
    std::string longName = "/" + std::string(254, 'n');
    EXPECT_EQ(fullPathOf(longName), longName);
    EXPECT_EQ(fullPathOf(longName + "x"), "");
}

TEST_F(FileSave, LoadingReadsBytesUpToTheLimit) {
    std::string bytes;
    EXPECT_EQ(loadTextFile(path("missing"), 100, bytes), LoadResult::unreadable);
    EXPECT_EQ(loadTextFile(dir, 100, bytes), LoadResult::unreadable);
    std::string all;
    // Holds each byte value from 0 to 255 once, so a load that stopped at a zero byte or
    // translated line ends would show.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    writeFile(path("all"), all);
    EXPECT_EQ(loadTextFile(path("all"), 256, bytes), LoadResult::loaded);
    EXPECT_EQ(bytes, all);
    // The limit is inclusive: 256 bytes pass at 256 and fail at 255. The buffer still holds the
    // previous load here, so finding it empty proves that a refusal clears it.
    EXPECT_EQ(loadTextFile(path("all"), 255, bytes), LoadResult::tooLarge);
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace tui
