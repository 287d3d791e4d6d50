#include <gtest/gtest.h>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;

const char* const readLine = "8C C8 8E D8 BA [$S-2] B4 0A CD 21 B9 00 24 BB [$S-1] 8A 07 B4 00 43 03 D8 89 0F";

TEST(Czytaj, Forms) {
  expectCodes({
      {"CZYTAJ", "B4 01 CD 21"},
      {"CZYTAJ $S", readLine},
      {"czytaj $s", readLine},
  });
}

TEST(Czytaj, TheNameMustBeAStringVariable) {
  expectErrors({
      {"CZYTAJ $S ", 7, "Nie ma zmiennej $S "},  // the whole rest of the line is the name
      {"CZYTAJ $X", 7, "Nie ma zmiennej $X"},
      {"CZYTAJ $Q", 7, "Nie ma zmiennej $Q"},                          // constants are not searched
      {"CZYTAJ %N", 8, "Bledny typ zmiennej %N", kc::Pass::Emitting},  // the type is known there
      {"CZYTAJ &b", 8, "Bledny typ zmiennej &B", kc::Pass::Emitting},
  });
}

TEST(Klawisz, ReadsNothingOfItsLine) {
  expectCodes({
      {"KLAWISZ", "B4 07 CD 21"},
      {"KLAWISZ NIC", "B4 07 CD 21 90"},
  });
}

}  // namespace
