/*
 * Checks the x86 bytes written for the add, subtract and compare statements ZWIEKSZ, ZMNIEJSZ and
 * POROWNAJ. Each case pairs one source statement with its code in hexadecimal, or with an error
 * number and message, and goes to expectCodes or expectErrors. An empty code string means that the
 * statement is accepted but writes nothing. In the expected codes [%N] and [&B] stand where a
 * variable's address goes, % marking a word and & a byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;

// Per register: ZWIEKSZ and ZMNIEJSZ by one, then by 42 (immediate left out).
struct StepRow {
  const char* name;
  // The whole instruction for a step of one; empty where the statement without an amount writes
  // nothing, as for SI and DI.
  const char* increment;
  const char* decrement;
  // Only the bytes before the immediate, which the test appends in the register's width.
  const char* add;
  const char* subtract;
};

// Outside the short accumulator forms, the second byte is C0 plus the register number for add and
// E8 plus it for subtract: BL is number 3, so C3 and EB.
const StepRow stepRows[] = {
    {"AL", "FE C0", "FE C8", "04", "2C"},
    {"CL", "FE C1", "FE C9", "80 C1", "80 E9"},
    {"DL", "FE C2", "FE CA", "80 C2", "80 EA"},
    {"BL", "FE C3", "FE CB", "80 C3", "80 EB"},
    {"AH", "FE C4", "FE CC", "80 C4", "80 EC"},
    {"CH", "FE C5", "FE CD", "80 C5", "80 ED"},
    {"DH", "FE C6", "FE CE", "80 C6", "80 EE"},
    {"BH", "FE C7", "FE CF", "80 C7", "80 EF"},
    {"AX", "40", "48", "05", "2D"},
    {"CX", "41", "49", "81 C1", "81 E9"},
    {"DX", "42", "4A", "81 C2", "81 EA"},
    {"BX", "43", "4B", "81 C3", "81 EB"},
    {"SI", "", "", "81 C6", "81 EE"},
    {"DI", "", "", "81 C7", "81 EF"},
};

TEST(Step, EveryRegisterByOneAndByAnAmount) {
  std::vector<golden::CodeCase> cases;
  for (const StepRow& row : stepRows) {
    const std::string name = row.name;
    // The second letter tells the width: L or H takes one immediate byte, the others a word with
    // its low byte first.
    const std::string immediate = name[1] == 'L' || name[1] == 'H' ? " 2A" : " 2A 00";
    cases.push_back({"ZWIEKSZ " + name, row.increment});
    cases.push_back({"ZMNIEJSZ " + name, row.decrement});
    cases.push_back({"ZWIEKSZ " + name + ", 42", row.add + immediate});
    // No blank after the comma here, unlike the add case, so both spellings are covered.
    cases.push_back({"ZMNIEJSZ " + name + ",42", row.subtract + immediate});
  }
  expectCodes(cases);
}

// An amount of 1 given explicitly still takes the immediate form, which is how DI can step by one.
TEST(Step, RegisterForms) {
  expectCodes({
      {"ZWI\x90KSZ DL", "FE C2"},  // the Mazowia E-ogonek form
      {"zwi\x91ksz dl", "FE C2"},
      {"ZWIEKSZ AX, 500", "05 F4 01"},
      {"ZWIEKSZ AX,500", "05 F4 01"},
      {"ZWIEKSZ AL, 300", "04 2C"},  // no range test on the amount
      {"ZMNIEJSZ CH, 2", "80 ED 02"},
      {"ZMNIEJSZ DI, 1", "81 EF 01 00"},
      {"ZWIEKSZ AX,", "40"},  // a comma with nothing after ends the operands
      {"ZWIEKSZ AXE", "40"},
      {"ZWIEKSZ AX, BX", ""},  // an amount that is no number writes nothing
      {"ZWIEKSZ SX", ""},
      {"ZMNIEJSZ SX, 5", ""},
  });
}

// The amount is loaded into AX or AL first, even for a step of one, so these forms overwrite the
// accumulator.
TEST(Step, VariableForms) {
  expectCodes({
      {"ZWIEKSZ %N", "B8 01 00 01 06 [%N]"},
      {"ZWIEKSZ %N,", "B8 01 00 01 06 [%N]"},
      {"ZMNIEJSZ %N, 10", "B8 0A 00 29 06 [%N]"},
      {"ZWIEKSZ %N, BX", "B8 00 00 01 06 [%N]"},  // not a number: 0
      {"ZWIEKSZ &B, 5", "B0 05 00 06 [&B]"},
      {"ZWIEKSZ &B, 300", "B0 2C 00 06 [&B]"},
      {"ZMNIEJSZ &B", "B0 01 28 06 [&B]"},
      {"zmniejsz &b, $FF", "B0 FF 28 06 [&B]"},
  });
}

TEST(Step, Errors) {
  expectErrors({
      {"ZWIEKSZ $S", 4, "Zly parametr w poleceniu ZWIEKSZ"},
      {"ZMNIEJSZ", 4, "Zly parametr w poleceniu ZMNIEJSZ"},
      {"ZWIEKSZ 5", 4, "Zly parametr w poleceniu ZWIEKSZ"},
      {"ZWIEKSZ %X", 7, "Nie ma zmiennej %X"},
      {"ZMNIEJSZ %K, 1", 7, "Nie ma zmiennej %K"},  // a constant cannot change
      {"ZWIEKSZ AX,ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ nie jest liczba 0-65535"},
  });
}

// The second byte is F8 plus the register number, so BH, number 7, gives FF; AL and AX have short
// forms without it.
TEST(Compare, EveryRegister) {
  expectCodes({
      {"POROWNAJ AL, 42", "3C 2A"},
      {"POROWNAJ CL, 42", "80 F9 2A"},
      {"POROWNAJ DL, 42", "80 FA 2A"},
      {"POROWNAJ BL, 42", "80 FB 2A"},
      {"POROWNAJ AH, 42", "80 FC 2A"},
      {"POROWNAJ CH, 42", "80 FD 2A"},
      {"POROWNAJ DH, 42", "80 FE 2A"},
      {"POROWNAJ BH, 42", "80 FF 2A"},
      {"POROWNAJ AX, 42", "3D 2A 00"},
      {"POROWNAJ CX, 42", "81 F9 2A 00"},
      {"POROWNAJ DX, 42", "81 FA 2A 00"},
      {"POROWNAJ BX, 42", "81 FB 2A 00"},
      {"POROWNAJ SI, 42", "81 FE 2A 00"},
      {"POROWNAJ DI, 42", "81 FF 2A 00"},
  });
}

// Where a step by BX writes nothing, a comparison with BX is still written, against 0.
TEST(Compare, RegisterForms) {
  expectCodes({
      {"POROWNAJ AL, 10", "3C 0A"},
      {"POROWNAJ SI, 500", "81 FE F4 01"},
      {"POROWNAJ AX, BX", "3D 00 00"},  // a register cannot stand there: 0
      {"POROWNAJ AX", "3D 00 00"},
      {"POROWNAJ AL", "3C 00"},
      {"POROWNAJ AL, $FF", "3C 0F"},  // the byte reader takes " $F"
      {"POROWNAJ AL, 100", "3C 0A"},  // the byte reader takes " 10"; the range test the whole operand
      {"POROWNAJ AL,100", "3C 64"},
      {"POROWNAJ BH,255", "80 FF FF"},
      {"POROWNAJ SX, 5", ""},
  });
}

// A byte variable takes 300 as its low byte 2C, while the 8-bit registers refuse values above 255.
TEST(Compare, VariableForms) {
  expectCodes({
      {"POROWNAJ %N, 5", "B8 05 00 39 06 [%N]"},
      {"POR\xA3WNAJ &B, 5", "B0 05 38 06 [&B]"},
      {"POROWNAJ &B, 300", "B0 2C 38 06 [&B]"},
      {"porownaj %n, $FFFF", "B8 FF FF 39 06 [%N]"},
  });
}

// A missing operand is an error only for a variable or an empty statement; a register alone
// compares with 0.
TEST(Compare, Errors) {
  expectErrors({
      {"POROWNAJ AL, 256", 2, " 256 nie jest liczba 0-255"},  // the operand as read, its blank too
      {"POROWNAJ AL,1000", 2, "1000 nie jest liczba 0-255"},
      {"POROWNAJ AL,-1", 2, "-1 nie jest liczba 0-255"},
      {"POROWNAJ SL,300", 2, "300 nie jest liczba 0-255"},
      {"POROWNAJ %N", 5, "Brak parametru w poleceniu POROWNAJ"},
      {"POROWNAJ %N,", 5, "Brak parametru w poleceniu POROWNAJ"},
      {"POROWNAJ", 5, "Brak parametru w poleceniu POROWNAJ"},
      {"POROWNAJ %X, 5", 7, "Nie ma zmiennej %X"},  // the name, not the statement word
      {"POROWNAJ %K, 5", 7, "Nie ma zmiennej %K"},
  });
}

}  // namespace
