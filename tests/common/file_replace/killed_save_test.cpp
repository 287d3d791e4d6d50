// kcedit's save killed halfway by kill -9, which no handler sees: the child
// replaces the file through the helper with the options kcedit's saving
// passes, writes part of the new text and kills itself there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "common/file_replace.h"
#include "tests/support/child_status.h"
#include "tests/support/test_files.h"
#include "tui/textedit/file_save.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Returns the child's wait status.
int killedHalfwayThroughSave(const std::string& path) {
  pid_t pid = fork();
  if (pid == 0) {
    common::FileReplacement replacement;
    if (replacement.open(path, tui::saveOptions(path, true)) != common::ReplaceStatus::done ||
        !replacement.write("NEW", 3))
      _exit(1);
    ::raise(SIGKILL);
    _exit(2);
  }
  return kolcantest::waitForChild(pid);
}

// Nothing hidden is left; the old text is whole in the file or, written in
// place, in NAME.kcedit-old, which the next save refuses to write over.
TEST(KilledSave, LeavesTheOldTextWholeWhereTheUserFindsIt) {
  const std::string oldText = "old text\r\n";
  for (bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "in place" : "by rename");
    kolcantest::TempDirectory temp("killed-save");
    fs::path dir = temp.path();
    std::string file = (dir / "prog.kci").string();
    kolcantest::writeWholeFile(file, oldText);
    kolcantest::writeWholeFile(dir / "prog.BAK", "older");
    if (hardLinked) fs::create_hard_link(file, dir / "other.kci");

    int status = killedHalfwayThroughSave(file);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not get as far";
    std::set<std::string> expected{"prog.kci", "prog.BAK"};
    if (hardLinked) expected.insert({"other.kci", "prog.kci.kcedit-old"});
    EXPECT_EQ(entriesOf(dir), expected);
    EXPECT_EQ(kolcantest::readWholeFile(dir / "prog.BAK"), "older");
    if (!hardLinked) {
      EXPECT_EQ(kolcantest::readWholeFile(file), oldText);
      EXPECT_EQ(tui::saveFileSafely(file, "newer", true), tui::SaveResult::saved);
      continue;
    }
    EXPECT_EQ(kolcantest::readWholeFile(file), "NEW text\r\n");
    EXPECT_EQ(kolcantest::readWholeFile(dir / "prog.kci.kcedit-old"), oldText);
    EXPECT_EQ(tui::saveFileSafely(file, "newer", true), tui::SaveResult::cannotCreate);
    EXPECT_EQ(kolcantest::readWholeFile(dir / "prog.kci.kcedit-old"), oldText);
    EXPECT_EQ(kolcantest::readWholeFile(dir / "prog.BAK"), "older");
  }
}

}  // namespace
