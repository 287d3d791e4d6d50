// The road of one program through both passes: the five-line program with
// a string variable, a literal line, line input and its echo.
#include <gtest/gtest.h>

#include "tests/compiler/support/compile_run.h"

namespace {

using kctest::Bytes;
using kctest::hexBytes;

TEST(WorkedExample, CompilesTo335Bytes) {
  auto result = kctest::compileInDir({{"PROG.KCI", kctest::source({"ZMIENNA $IMIE", "PISZL Jak masz na imie?",
                                                                   "CZYTAJ $IMIE", "PISZ $IMIE", "KONIEC"})}},
                                     {"PROG"}, "", "PROG.COM");
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  EXPECT_EQ(result.lines,
            (std::vector<std::string>{"Kompilator jezyka Kolcan 4", "", "Kompilacja pliku PROG.KCI do pliku PROG.COM",
                                      "Dlugosc programu: 52 bajtow", "Dlugosc danych:   277 bajtow"}));
  Bytes expected = hexBytes(
      "8C C8 8E D8 BA 35 02 B4 09 CD 21 "                                               // PISZL: text at 235h
      "8C C8 8E D8 BA 34 01 B4 0A CD 21 B9 00 24 BB 35 01 8A 07 B4 00 43 03 D8 89 0F "  // CZYTAJ: header 134h
      "8C C8 8E D8 BA 36 01 B4 09 CD 21 "                                               // PISZ $IMIE: the variable
      "B4 4C CD 21");                                                                   // KONIEC
  ASSERT_EQ(expected.size(), 52u);
  // Data at 134h: the input buffer of $IMIE, then the literal line.
  expected.insert(expected.end(), {0xFD, 0x00});
  expected.insert(expected.end(), 254, 0x00);
  expected.push_back('$');
  const std::string line = "Jak masz na imie?\r\n$";
  expected.insert(expected.end(), line.begin(), line.end());
  // The sizing pass counted PISZ's literal (6 bytes) that the emitting pass
  // did not place: they stay zero.
  expected.insert(expected.end(), 6, 0x00);
  ASSERT_EQ(expected.size(), 335u);
  EXPECT_EQ(result.com, expected);
}

}  // namespace
