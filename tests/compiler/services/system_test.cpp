#include <gtest/gtest.h>

#include <string>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;

TEST(MachineStatements, InterruptsPortsWaitAndRandomNumbers) {
  expectCodes({
      {"PRZERWANIE 3", "CC"},
      {"PRZERWANIE 33", "CD 21"},
      {"PRZERWANIE 0", "CD 00"},
      {"PRZERWANIE", "CD 00"},
      {"PRZERWANIE $10", "CD 10"},
      {"PRZERWANIE 255", "CD FF"},
      {"DOPORTU", "EE"},
      {"ZPORTU", "EC"},
      {"DOPORTU ZPORTU", "EE EC"},
      {"CZEKAJ 0", "B4 86 B9 00 00 CD 15"},
      {"CZEKAJ 16", "B4 86 B9 10 00 CD 15"},
      {"CZEKAJ $FFFF", "B4 86 B9 FF FF CD 15"},
      {"CZEKAJ chwila", "B4 86 B9 00 00 CD 15"},
      {"CZEKAJ", "B4 86 B9 00 00 CD 15"},
      {"LOSOWA8", "1E 33 C0 8E D8 A0 6C 04 34 AA 1F"},
      {"LOSOWA16", "1E 33 C0 8E D8 A1 6C 04 35 AA AA 1F"},
      {"LOSOWA8 LOSOWA16", "1E 33 C0 8E D8 A0 6C 04 34 AA 1F 1E 33 C0 8E D8 A1 6C 04 35 AA AA 1F"},
  });
}

TEST(MachineStatements, Errors) {
  expectErrors({
      {"PRZERWANIE AX", 2, "AX nie jest liczba 0-255"},
      {"PRZERWANIE 256", 2, "256 nie jest liczba 0-255"},
      {"CZEKAJ 12345678901234567890123456", 3, "12345678901234567890123456 nie jest liczba 0-65535"},
  });
}

}  // namespace
