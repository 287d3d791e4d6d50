// Cutting a text at a separator: every piece kept, the empty ones too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/split_text.h"

namespace {

struct SplitCase {
  const char* text;
  std::vector<std::string> pieces;
};

TEST(SplitAt, KeepsEveryPiece) {
  const SplitCase cases[] = {
      {"", {""}},        {"a", {"a"}},      {"a/b/c", {"a", "b", "c"}},
      {"/a", {"", "a"}}, {"a/", {"a", ""}}, {"a//b", {"a", "", "b"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(common::splitAt(c.text, '/'), c.pieces) << '"' << c.text << '"';
}

}  // namespace
