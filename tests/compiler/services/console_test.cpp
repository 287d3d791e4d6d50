#include <gtest/gtest.h>

#include <string>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;

// The 55-byte routine that PISZ8 ends with.
const std::string printAlRoutine =
    "B3 00 B7 00 3C 64 72 07 2C 64 FE C3 E9 F5 FF "
    "3C 0A 72 07 2C 0A FE C7 E9 F5 FF "
    "8A C8 80 C3 30 80 C7 30 80 C1 30 "
    "B4 02 8A D3 CD 21 B4 02 8A D7 CD 21 B4 02 8A D1 CD 21";

const std::string printString = "8C C8 8E D8 BA [lit] B4 09 CD 21";
const std::string lineEnd = "B4 02 B2 0D CD 21 B4 02 B2 0A CD 21";

std::string writeToHandle(const std::string& handle, const std::string& length, const std::string& address) {
  return "BB " + handle + " B9 " + length + " 8C C8 8E D8 BA " + address + " B4 40 CD 21";
}

TEST(Pisz, ScreenForms) {
  expectCodes({
      {"PISZ", lineEnd},
      {"PISZ Ala ma kota", printString, "Ala ma kota$"},
      {"PISZ  x, y", printString, " x, y$"},  // blanks and commas belong to the text
      {"PISZ a$b", printString, "a$b$"},
      {"PISZ $S", "8C C8 8E D8 BA [$S] B4 09 CD 21", "", 3},  // the sizing pass counted "$S$"
      {"PISZ $s", "8C C8 8E D8 BA [$S] B4 09 CD 21", "", 3},
      {"PISZ %K", "8C C8 8E D8 BA [%K] B4 09 CD 21", "", 3},
  });
}

TEST(Piszl, ScreenForms) {
  expectCodes({
      {"PISZL", printString, "\r\n$"},
      {"PISZL Jak masz na imie?", printString, "Jak masz na imie?\r\n$"},
      {"PISZL $S", "8C C8 8E D8 BA [$S] B4 09 CD 21", "", 5},  // no line end after a name
  });
}

TEST(Pisz, FileForms) {
  expectCodes({
      {"PISZ #1,Ala", writeToHandle("01 00", "03 00", "[lit]"), "Ala"},
      {"PISZ #1, ab", writeToHandle("01 00", "03 00", "[lit]"), " ab"},  // leading blanks kept
      {"PISZ #$10,A,B", writeToHandle("10 00", "03 00", "[lit]"), "A,B"},
      {"PISZ #1,", writeToHandle("01 00", "00 00", "[lit]")},
      {"PISZ #3,$S", writeToHandle("03 00", "FF 00", "[$S]"), "", 2},  // a name writes 255 bytes
      {"PISZL #2,$S", writeToHandle("02 00", "FF 00", "[$S]"), "", 4},
      {"PISZL #1,Ala", writeToHandle("01 00", "05 00", "[lit]"), "Ala\r\n"},
      {"PISZL #1,", writeToHandle("01 00", "02 00", "[lit]"), "\r\n"},
  });
}

// The terminator a statement adds is kept: the text gives way to it.
TEST(Pisz, LongLiteralsKeepWhatTheStatementAdds) {
  const std::string text(300, 'x');
  expectCodes({
      {"PISZ " + text, printString, std::string(254, 'x') + "$"},
      {"PISZL " + text, printString, std::string(252, 'x') + "\r\n$"},
      {"PISZL #1," + text, writeToHandle("01 00", "FE 00", "[lit]"), std::string(252, 'x') + "\r\n"},
  });
}

TEST(Pisz, Errors) {
  expectErrors({
      {"PISZ #x,Ala", 3, "x nie jest liczba 0-65535"},  // the handle text as written
      {"PISZ #,Ala", 3, " nie jest liczba 0-65535"},
      {"PISZ #1", 4, "Zly parametr w poleceniu PISZ"},
      {"PISZL #1 Ala", 4, "Zly parametr w poleceniu PISZL"},
  });
}

TEST(Pisz8, Forms) {
  expectCodes({
      {"PISZ8", printAlRoutine},
      {"PISZ8 AL", printAlRoutine},
      {"PISZ8 BL", "8A C3 " + printAlRoutine},
      {"PISZ8 dh", "8A C6 " + printAlRoutine},
      {"PISZ8 AX", printAlRoutine},  // no byte pair with AL
      {"PISZ8 &B", "A0 [&B] " + printAlRoutine},
      {"PISZ8 %N", "A0 [%N] " + printAlRoutine},
      {"PISZ8 $S", "A0 [$S] " + printAlRoutine},
      {"PISZ8 %K", "A0 [%K] " + printAlRoutine},
      {"PISZ8 BL,NIC", "8A C3 " + printAlRoutine + " 90"},  // one operand: the rest is a statement
  });
}

TEST(Pisz8, OperandMustBeARegisterOrAName) {
  expectErrors({
      // Both are names to look up, so the emitting pass stops.
      {"PISZ8 65", 4, "Zly parametr w poleceniu PISZ8", kc::Pass::Emitting},
      {"PISZ8 %X", 4, "Zly parametr w poleceniu PISZ8", kc::Pass::Emitting},
  });
}

}  // namespace
