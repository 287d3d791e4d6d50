/*
 * Checks that names typed the DOS way, in any letter case and with backslashes, lead to the files
 * as they are really spelled on disk. SetUp fills a temporary directory for each test, and the
 * tests compare what resolveExistingPath and resolveCreatePath return with the true spelling. A
 * name without a match gives an empty result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/dos_name.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

class DosNameTest : public ::testing::Test {
protected:
  void SetUp() override {
    kolcantest::writeWholeFile(root + "/src/prog.kci", "x");
    kolcantest::writeWholeFile(root + "/src/inc/lib.kci", "y");
    kolcantest::writeWholeFile(root + "/src/\x92\x61.kci", "z");  // a Mazowia l-stroke in the name
  }
  // Must stay above root, which is initialised from it.
  kolcantest::TempDirectory directory{"dosname"};
  std::string root = directory.path().string();
};

TEST_F(DosNameTest, ExactNameWins) {
  EXPECT_EQ(common::resolveExistingPath(root + "/src/prog.kci"), root + "/src/prog.kci");
}

TEST_F(DosNameTest, ComponentsMatchIgnoringCaseWithBackslashes) {
  EXPECT_EQ(common::resolveExistingPath(root + "/SRC/PROG.KCI"), root + "/src/prog.kci");
  EXPECT_EQ(common::resolveExistingPath(root + "/src\\INC\\Lib.Kci"), root + "/src/inc/lib.kci");
  // Bytes 9C and 92 are the upper and lower case of one Mazowia letter, so case folding must reach
  // beyond ASCII.
  EXPECT_EQ(common::resolveExistingPath(root + "/src/\x9C\x41.KCI"), root + "/src/\x92\x61.kci");
}

TEST_F(DosNameTest, MissingNamesResolveToNothing) {
  EXPECT_FALSE(common::resolveExistingPath(root + "/src/other.kci"));
  EXPECT_FALSE(common::resolveExistingPath(root + "/nodir/prog.kci"));
  EXPECT_FALSE(common::resolveExistingPath(""));
  // A C string call would stop at the zero byte and find prog.kci; the whole name must count
  // instead.
  EXPECT_FALSE(common::resolveExistingPath(root + "/src/prog.kci" + std::string(1, '\0') + "x"));
}

TEST_F(DosNameTest, RelativeNamesResolveFromTheCurrentDirectory) {
  std::string old = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(common::resolveExistingPath("SRC\\Prog.kci"), "src/prog.kci");
  // The current directory belongs to the whole process, so it is put back for later tests.
  fs::current_path(old);
}

// The last component keeps its case because the file need not exist yet.
TEST_F(DosNameTest, CreatePathResolvesOnlyTheDirectory) {
  EXPECT_EQ(common::resolveCreatePath(root + "/SRC/INC/NEW.COM"), root + "/src/inc/NEW.COM");
  EXPECT_EQ(common::resolveCreatePath("PROG.COM"), "PROG.COM");
}

// Directory listings are kept between look-ups; entries made or removed
// afterwards must still be seen, at once and after the directory settled.
TEST_F(DosNameTest, LookUpsSeeEntriesMadeAndRemovedLater) {
  for (bool settled : {false, true}) {
    // 100 ms without changes, so the second round starts from a directory that is no longer fresh.
    if (settled) usleep(100'000);
    // Looks up first, so that a listing can be held before the directory changes.
    EXPECT_EQ(common::resolveExistingPath(root + "/SRC/PROG.KCI"), root + "/src/prog.kci");
    kolcantest::writeWholeFile(root + "/src/new.kci", "n");
    EXPECT_EQ(common::resolveExistingPath(root + "/src/NEW.KCI"), root + "/src/new.kci");
    fs::remove(root + "/src/new.kci");
    EXPECT_FALSE(common::resolveExistingPath(root + "/src/NEW.KCI"));
  }
}
