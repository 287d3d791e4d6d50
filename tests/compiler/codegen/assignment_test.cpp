#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;

TEST(Assignment, LoadsEveryRegisterFromANumber) {
  expectCodes({
      {"AL=200", "B0 C8"},
      {"CL=1", "B1 01"},
      {"DL=2", "B2 02"},
      {"BL=3", "B3 03"},
      {"AH=4", "B4 04"},
      {"CH=5", "B5 05"},
      {"DH=6", "B6 06"},
      {"BH=0", "B7 00"},
      {"AX=500", "B8 F4 01"},
      {"CX=$1234", "B9 34 12"},
      {"DX=-1", "BA FF FF"},
      {"BX=70000", "BB 70 11"},
      {"SI=$FFFF", "BE FF FF"},
      {"DI=7", "BF 07 00"},
  });
}

TEST(Assignment, RegisterDestinationReadsItsSourceAsOneOperand) {
  expectCodes({
      {"AL=255", "B0 FF"},
      {"AX=", "B8 00 00"},    // an empty source is the number 0
      {"AX= 5", "B8 05 00"},  // the number conversion skips the blank
      {"AXE=5", "B8 05 00"},  // only two characters name the destination
      {"ax=bx", "8B C3"},     // both sides are upper-cased
      {"SX=5", ""},           // passes the register test, names no register
      {"AX=SX", ""},
  });
}

TEST(Assignment, MovesBetweenRegistersOfOneWidth) {
  expectCodes({
      {"AX=BX", "8B C3"},
      {"BL=CL", "8A D9"},
      {"DH=AL", "8A F0"},
      {"SI=DI", "8B F7"},
      {"DI=SI", "8B FE"},
      {"AX=AX", ""},
      {"AX=BL", ""},  // widths never mix
      {"AL=BX", ""},
      {"AX=BX ", ""},  // the source must be exactly the two letters
      {"AX= BX", ""},
      {"AX=BXY", ""},
  });
}

// Every pair of the vocabulary: mov r, r/m with the register-direct ModRM
// byte C0 + 8 * destination + source, nothing for the same register or
// for registers of different widths.
TEST(Assignment, EveryRegisterPairFollowsTheMoveEncoding) {
  struct Named {
    const char* name;
    int width;
    int number;
  };
  const Named registers[] = {{"AL", 8, 0},  {"CL", 8, 1},  {"DL", 8, 2},  {"BL", 8, 3},  {"AH", 8, 4},
                             {"CH", 8, 5},  {"DH", 8, 6},  {"BH", 8, 7},  {"AX", 16, 0}, {"CX", 16, 1},
                             {"DX", 16, 2}, {"BX", 16, 3}, {"SI", 16, 6}, {"DI", 16, 7}};
  std::vector<golden::CodeCase> cases;
  int pairs = 0;
  for (const Named& to : registers)
    for (const Named& from : registers) {
      std::string code;
      if (&to != &from && to.width == from.width) {
        char bytes[8];
        std::snprintf(bytes, sizeof bytes, "%s %02X", to.width == 8 ? "8A" : "8B", 0xC0 + 8 * to.number + from.number);
        code = bytes;
        ++pairs;
      }
      cases.push_back({std::string(to.name) + "=" + from.name, code});
    }
  EXPECT_EQ(pairs, 86);
  expectCodes(cases);
}

TEST(Assignment, VariableSourceAlwaysLoadsTheAccumulator) {
  expectCodes({
      {"AX=%N", "A1 [%N]"},
      {"BX=%N", "A1 [%N]"},  // BX stays untouched
      {"AL=%N", "A1 [%N]"},
      {"AX=&B", "A0 [&B]"},  // AH stays untouched
      {"CX=%K", "A1 [%K]"},  // constants are read alike
      {"ax=%n", "A1 [%N]"},
  });
}

TEST(Assignment, RegisterDestinationErrors) {
  expectErrors({
      {"AL=256", 2, "256 nie jest liczba 0-255"},
      {"AL=-1", 2, "-1 nie jest liczba 0-255"},
      {"SL=300", 2, "300 nie jest liczba 0-255"},  // S and L pass the register test; L makes it 8-bit
      {"AX=%X", 7, "Nie ma zmiennej %X"},
      {"BL=&X", 7, "Nie ma zmiennej &X"},
      {"AX=ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ nie jest liczba 0-65535"},
  });
}

TEST(Assignment, WordAndByteVariablesReceiveTheAccumulator) {
  expectCodes({
      {"%N=5", "B8 05 00 A3 [%N]"},
      {"%N= $10", "B8 10 00 A3 [%N]"},
      {"%N=BX", "8B C3 A3 [%N]"},
      {"%N=si", "8B C6 A3 [%N]"},
      {"%N=AX", "A3 [%N]"},
      {"%N=AL", "A3 [%N]"},  // no word pair for AL
      {"%N=%M", "A3 [%N]"},  // another variable is not read
      {"%N=Ala", "A3 [%N]"},
      {"&B=300", "B0 2C A2 [&B]"},  // no range test
      {"&B=DH", "8A C6 A2 [&B]"},
      {"&B=AX", "A2 [&B]"},
      {"&B=AL", "A2 [&B]"},
      {"&b=-1", "B0 FF A2 [&B]"},
  });
}

TEST(Assignment, VariableDestinationMustBeADeclaredVariable) {
  expectErrors({
      {"%X=5", 7, "Nie ma zmiennej %X"},
      {"%K=5", 7, "Nie ma zmiennej %K"},  // a constant cannot be assigned
      {"XYZ=5", 7, "Nie ma zmiennej XYZ"},
  });
}

TEST(Assignment, StringFromALiteral) {
  expectCodes({
      {"$S=A,B", "B9 05 00 BE [lit] BF [$S] FC F3 A4 90", std::string("A,B\0$", 5)},
      {"$S=Ala Ma Kota", "B9 0D 00 BE [lit] BF [$S] FC F3 A4 90", std::string("Ala Ma Kota\0$", 13)},
      {"$S=", "B9 02 00 BE [lit] BF [$S] FC F3 A4 90", std::string("\0$", 2)},
      {"$S= x", "B9 04 00 BE [lit] BF [$S] FC F3 A4 90", std::string(" x\0$", 4)},
  });
}

TEST(Assignment, LongStringLiteralKeepsItsTerminators) {
  const std::string text(300, 'x');
  expectCodes({{"$S=" + text, "B9 FF 00 BE [lit] BF [$S] FC F3 A4 90", std::string(253, 'x') + std::string("\0$", 2)}});
}

TEST(Assignment, StringFromAnotherStringOrConstant) {
  expectCodes({
      // The sizing pass finds no name and counts the literal form's data.
      {"$S=$T", "BE [$T] BF [$S] FC 80 3C 24 A4 75 F9", "", 4},
      {"$S=$q", "BE [$Q] BF [$S] FC 80 3C 24 A4 75 F9", "", 4},
  });
}

}  // namespace
