// The path parts every program splits a name into.
#include <gtest/gtest.h>

#include "common/posix_files.h"

namespace {

struct PathCase {
  const char* path;
  const char* directory;
  const char* base;
};

TEST(PathParts, DirectoryAndBaseName) {
  // clang-format off
  const PathCase cases[] = {
      {"a.kci",        ".",      "a.kci"},
      {"d/a.kci",      "d",      "a.kci"},
      {"/a.kci",       "/",      "a.kci"},
      {"/x/y/a.kci",   "/x/y",   "a.kci"},
      {"d/",           "d",      ""},
      {"",             ".",      ""},
  };
  // clang-format on
  for (const PathCase& c : cases) {
    EXPECT_EQ(common::directoryOf(c.path), c.directory) << '"' << c.path << '"';
    EXPECT_EQ(common::baseNameOf(c.path), c.base) << '"' << c.path << '"';
  }
}

}  // namespace
