#include <gtest/gtest.h>

#include <string>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;

TEST(Mysz, Forms) {
  expectCodes({
      {"POKAZMYSZ", "B8 01 00 CD 33"},
      {"POKA\xA1MYSZ", "B8 01 00 CD 33"},  // POKAŻMYSZ
      {"poka\xa7mysz", "B8 01 00 CD 33"},
      {"UKRYJMYSZ", "B8 02 00 CD 33"},
      {"POKAZMYSZ NIC", "B8 01 00 CD 33 90"},  // the rest is another statement
      {"STANPRZYCISKOW", "B8 03 00 CD 33"},
      {"STANPRZYCISK\xA3W", "B8 03 00 CD 33"},  // STANPRZYCISKÓW
      {"STANPRZYCISKOW !", "B8 03 00 CD 33 B7 08 8B C1 F6 F7 8B C8 8B C2 F6 F7 8B D0"},
      {"STANPRZYCISKOW  !", "B8 03 00 CD 33"},
      {"STANPRZYCISKOW !!", "B8 03 00 CD 33"},
      {"STANPRZYCISKOW tekst", "B8 03 00 CD 33"},
  });
}

}  // namespace
