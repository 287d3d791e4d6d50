/*
 * Checks upper-casing in the Mazowia code page by sample pairs, and by a count over all byte
 * values that exposes stray mappings.
 */
#include <gtest/gtest.h>

#include "common/mazowia.h"

TEST(PolishUpCase, MapsAsciiAndMazowiaLowerCaseOnly) {
  struct Case {
    uint8_t in, out;
  };
  const Case cases[] = {
      // clang-format off
      {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {'{', '{'}, {'`', '`'},
      {0x86, 0x8F}, {0x8D, 0x95}, {0x91, 0x90}, {0x92, 0x9C}, {0xA4, 0xA5},
      {0xA2, 0xA3}, {0x9E, 0x98}, {0xA6, 0xA0}, {0xA7, 0xA1},
      {0x8F, 0x8F}, {0x9D, 0x9D},  // upper case stays; CP852's L-stroke is no Mazowia letter
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(common::polishUpCase(c.in), c.out) << std::hex << int(c.in);
}

TEST(PolishUpCase, ChangesNothingElse) {
  int changed = 0;
  // An int, because a uint8_t would wrap at 255 and never end the loop.
  for (int c = 0; c < 256; ++c)
    if (common::polishUpCase(static_cast<uint8_t>(c)) != c) ++changed;
  // The ASCII letters plus the nine Polish pairs listed above.
  EXPECT_EQ(changed, 26 + 9);
  EXPECT_EQ(common::polishUpCase(std::string("sta\x92\x61")), std::string("STA\x9C\x41"));
}
