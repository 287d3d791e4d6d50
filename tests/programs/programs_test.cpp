// Whole programs compiled by kc and run in the DOS machine: what they print,
// read, leave in memory and in files, and ask of the BIOS.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/programs/run_program.h"

namespace programs {
namespace {

using kctest::source;
using runnertest::DosMachine;
using namespace std::string_literals;

// Carry is bit 0 of the FLAGS register.
constexpr uint16_t carryFlag = 1;

// Replaces what the file held. Binary mode keeps CR and LF as given, and the stream closes before
// the function returns, so a program run next sees the full contents.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Programs, TheWorkedExampleAsksForANameAndEchoesIt) {
  DosMachine machine;
  machine.setInput("Jan\r");
  auto program = compileAndRun(
      machine, source({"ZMIENNA $IMIE", "PISZL Jak masz na imie?", "CZYTAJ $IMIE", "PISZ $IMIE", "KONIEC"}));
  // Pins the exact size of the compiled program, so a change in the code or data that kc emits for
  // these statements fails here even when the output stays the same.
  EXPECT_EQ(program.compiled.com.size(), 335u);
  expectCleanExit(program);
  // The prompt, the typed line as DOS echoes it, the name up to its "$".
  EXPECT_EQ(program.run.output, "Jak masz na imie?\r\nJan\rJan\0"s);
}

TEST(Programs, Pisz8PrintsThreeDigits) {
  DosMachine machine;
  // PISZ8 without an operand prints AL, with leading zeros, and adds no line end. PISZ alone
  // supplies the CR LF, which is why 255 and 042 run together. AL is loaded anew before each
  // value.
  auto program = compileAndRun(machine, source({"AL=0", "PISZ8", "PISZ", "AL=7", "PISZ8", "PISZ", "AL=255", "PISZ8",
                                                "BL=42", "PISZ8 BL", "KONIEC"}));
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, "000\r\n007\r\n255042");
}

TEST(Programs, AStringAssignmentCopiesUpToAndIncludingTheDollar) {
  DosMachine machine;
  auto program =
      compileAndRun(machine, source({"ZMIENNA $A", "ZMIENNA $B", "$A=Ala$ma", "$B=$A", "PISZ $B", "KONIEC"}));
  expectCleanExit(program);
  // The text starts two bytes into a string variable, and the assignment puts 0 and "$" after it.
  // The "$" inside the text is kept as an ordinary character here.
  EXPECT_EQ(program.run.bytesAt(program.data(2), 8), "Ala$ma\0$"s);
  // $A takes 257 bytes, so the text of $B begins at 257 + 2 = 259. The copy stops after the first
  // "$": the fifth byte is 0 and not the "m" that follows in $A.
  EXPECT_EQ(program.run.bytesAt(program.data(257 + 2), 5), "Ala$\0"s);
  EXPECT_EQ(program.run.output, "Ala");
}

TEST(Programs, CzytajEndsTheTypedTextWithZeroAndDollar) {
  struct Case {
    std::string keys, text;
  } cases[] = {{"abc\r", "abc"}, {"\r", ""}};
  for (const auto& c : cases) {
    DosMachine machine;
    machine.setInput(c.keys);
    auto program = compileAndRun(machine, source({"ZMIENNA $T", "CZYTAJ $T", "KONIEC"}));
    expectCleanExit(program);
    // For "abc" the five bytes are a, b, c, 0 and "$"; for a bare Enter they are just 0 and "$".
    // The 0 lies where DOS line input leaves its CR.
    EXPECT_EQ(program.run.bytesAt(program.data(2), c.text.size() + 2), c.text + "\0$"s);
    EXPECT_EQ(program.run.exitCode, c.text.size());  // AX = the count typed
  }
}

// SKOK alone jumps unconditionally; the prefixes are & for equal, <> for different, < for below
// and > for above, and <& and >& include equality. Each ordered form is tried on both sides of its
// boundary or on it, since a mix-up of "below" and "below or equal" shows only when the operands
// are equal.
TEST(Programs, EveryJumpFormFollowsTheFlagsOfPorownaj) {
  struct Case {
    std::string setup, compare, jump;
    bool taken;
  } cases[] = {
      {"AL=5", "POROWNAJ AL, 5", "SKOK", true},
      {"AL=5", "POROWNAJ AL, 4", "&SKOK", false},
      {"AL=5", "POROWNAJ AL, 5", "&SKOK", true},
      {"AL=5", "POROWNAJ AL, 5", "<>SKOK", false},
      {"AL=5", "POROWNAJ AL, 6", "<>SKOK", true},
      {"AL=5", "POROWNAJ AL, 5", "<SKOK", false},
      {"AL=5", "POROWNAJ AL, 6", "<SKOK", true},
      {"AL=5", "POROWNAJ AL, 5", ">SKOK", false},
      {"AL=5", "POROWNAJ AL, 4", ">SKOK", true},
      {"AL=5", "POROWNAJ AL, 4", "<&SKOK", false},
      {"AL=5", "POROWNAJ AL, 5", "<&SKOK", true},
      {"AL=5", "POROWNAJ AL, 6", "<&SKOK", true},
      {"AL=5", "POROWNAJ AL, 6", ">&SKOK", false},
      {"AL=5", "POROWNAJ AL, 5", ">&SKOK", true},
      {"AL=5", "POROWNAJ AL, 4", ">&SKOK", true},
      // Unsigned: 40000 lies above 1 although it is negative as a signed word.
      {"%N=40000", "POROWNAJ %N, 1", ">SKOK", true},
      {"%N=40000", "POROWNAJ %N, 1", "<SKOK", false},
      {"&B=200", "POROWNAJ &B, 200", "&SKOK", true},
      {"SI=1000", "POROWNAJ SI, 999", "<&SKOK", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup + " / " + c.compare + " / " + c.jump);
    DosMachine machine;
    // Both variables are declared for every row so that one frame fits all of them. A jump not
    // taken falls through to "nie", and the first KONIEC keeps it from running on into "tak".
    auto program = compileAndRun(machine, source({"ZMIENNA %N", "ZMIENNA &B", c.setup, c.compare, c.jump + " :TAK",
                                                  "PISZ nie", "KONIEC", ":TAK", "PISZ tak", "KONIEC"}));
    expectCleanExit(program);
    EXPECT_EQ(program.run.output, c.taken ? "tak" : "nie");
  }
}

TEST(Programs, ZwiekszAndZmniejszChangeWordAndByteVariables) {
  DosMachine machine;
  // %W goes 1000, 1300, 1299, as ZMNIEJSZ without an amount takes off one. &B goes 250, 4, 3 and
  // lies at offset 2, behind the two bytes of %W. ZWIEKSZ is also spelled once with its Mazowia
  // letter.
  auto program = compileAndRun(machine, source({"ZMIENNA %W", "ZMIENNA &B", "%W=1000", "ZWIEKSZ %W, 300", "ZMNIEJSZ %W",
                                                "&B=250", "ZWI\x90KSZ &B, 10", "ZMNIEJSZ &B", "KONIEC"}));
  expectCleanExit(program);
  EXPECT_EQ(program.run.wordAt(program.data(0)), 1299);
  EXPECT_EQ(program.run.byteAt(program.data(2)), 3);  // 260 wraps to 4
}

TEST(Programs, AFileWrittenThroughOtworzAndPiszHoldsTheText) {
  DosMachine machine;
  // The new file gets handle 5, the first one free after the five that DOS opens itself. It is
  // closed and opened again as 7 with access mode 1, for writing. PISZL ends its text with CR LF
  // and PISZ does not; the space after the comma belongs to the text.
  auto program = compileAndRun(machine, source({"TWORZPLIK WYNIK.TXT", "ZAMKNIJ #5", "OTWORZ #7,WYNIK.TXT,1",
                                                "PISZL #7,Ala ma kota", "PISZ #7, i psa", "ZAMKNIJ #7", "KONIEC"}));
  expectCleanExit(program);
  EXPECT_EQ(kolcantest::readWholeFile(machine.directory() / "WYNIK.TXT"), "Ala ma kota\r\n i psa");
}

// The handle step leaves carry clear and AX = n when the file is handle n,
// carry set and AX = the DOS error when it is not; KONIEC makes AL the exit code.
TEST(Programs, OtworzMakesTheFileTheHandleNamed) {
  // exitCode and carry tell of the last statement before KONIEC, not always of OTWORZ. In the row
  // where OTWORZ #25 is followed by TWORZPLIK, the 6 is the new file's handle with carry clear; in
  // the row before it, 6 is the DOS error for an invalid handle with carry set.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    uint8_t exitCode;
    bool carry;
    std::string fileAfter;
  } cases[] = {
      {"DOS gives n itself", {"OTWORZ #5,A.TXT", "KONIEC"}, 5, false, "abc"},
      {"DOS gives another handle", {"OTWORZ #9,A.TXT", "KONIEC"}, 9, false, "abc"},
      // Written through n (over the start of "abc"); AX = the count written.
      {"n reaches the file", {"OTWORZ #5,A.TXT", "PISZ #5,xyz", "KONIEC"}, 3, false, "xyz"},
      {"n reaches the file after 46h", {"OTWORZ #9,A.TXT", "PISZ #9,xyz", "KONIEC"}, 3, false, "xyz"},
      // The handle DOS gave was closed: the next file gets it again.
      {"the handle DOS gave is closed", {"OTWORZ #9,A.TXT", "TWORZPLIK B.TXT", "KONIEC"}, 5, false, "abc"},
      {"the open fails", {"OTWORZ #9,BRAK.TXT", "KONIEC"}, 2, true, "abc"},
      {"the open fails: handle 9 stays closed", {"OTWORZ #9,BRAK.TXT", "PISZ #9,xyz", "KONIEC"}, 6, true, "abc"},
      {"46h fails", {"OTWORZ #25,A.TXT", "KONIEC"}, 6, true, "abc"},
      // ... and then nothing is closed: handle 5 is still taken.
      {"46h fails: nothing closed", {"OTWORZ #25,A.TXT", "TWORZPLIK B.TXT", "KONIEC"}, 6, false, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DosMachine machine;
    // Some rows overwrite A.TXT, so each starts with a fresh one in its own machine's directory.
    writeFile(machine.directory() / "A.TXT", "abc");
    auto program = compileAndRun(machine, source(c.lines));
    expectCleanExit(program);
    EXPECT_EQ(program.run.exitCode, c.exitCode);
    // The flags are those at the end of the run, so this also requires KONIEC to leave carry as
    // the statement before it set it.
    EXPECT_EQ((program.run.registers.flags & carryFlag) != 0, c.carry);
    EXPECT_EQ(kolcantest::readWholeFile(machine.directory() / "A.TXT"), c.fileAfter);
  }
}

TEST(Programs, FileAndDirectoryStatementsActOnTheDrive) {
  DosMachine machine;
  writeFile(machine.directory() / "STARY.TXT", "x");
  // The host's name is in lower case while the program asks for X.TXT, so the deletion works only
  // if the machine matches names without regard to case. STARY.TXT tests the same the other way
  // round.
  writeFile(machine.directory() / "x.txt", "x");
  machine.setInput("X.TXT\r");
  // The order matters: the file is created and renamed inside DANE, and ".." must lead back to the
  // root before PUSTY and the two old files are dealt with. ZAMKNIJ #5 releases the new file
  // before it is renamed. Two keywords are spelled with their Mazowia letters.
  auto program = compileAndRun(machine, source({
                                            "ZMIENNA $NAZWA",
                                            "TWORZKATALOG dane",
                                            "ZMIENKATALOG DANE",
                                            "TWORZPLIK PLIK.TXT",
                                            "ZAMKNIJ #5",
                                            "ZMIENNAZWE PLIK.TXT,NOWY.TXT",
                                            "ZMIENKATALOG ..",
                                            "TW\xA3RZKATALOG PUSTY",
                                            "USU\xA5KATALOG PUSTY",
                                            "USUNPLIK stary.txt",
                                            "CZYTAJ $NAZWA",
                                            "USUNPLIK $NAZWA",
                                            "KONIEC",
                                        }));
  expectCleanExit(program);
  const auto& root = machine.directory();
  EXPECT_TRUE(std::filesystem::is_directory(root / "DANE"));
  EXPECT_TRUE(std::filesystem::exists(root / "DANE" / "NOWY.TXT"));
  EXPECT_FALSE(std::filesystem::exists(root / "DANE" / "PLIK.TXT"));
  EXPECT_FALSE(std::filesystem::exists(root / "PUSTY"));
  EXPECT_FALSE(std::filesystem::exists(root / "STARY.TXT"));
  EXPECT_FALSE(std::filesystem::exists(root / "x.txt"));  // named by what CZYTAJ read
}

TEST(Programs, RandomNumbersAreTheTickCountXorAA) {
  // LOSOWA8 uses the low byte and clears AH: 78h XOR AAh = D2h. LOSOWA16 uses the low word with
  // the mask in both bytes: 5678h XOR AAAAh = FCD2h. The result is moved to BX because KONIEC
  // overwrites AH with its function number.
  struct Case {
    uint32_t ticks;
    std::vector<std::string> lines;
    uint16_t bx;
  } cases[] = {
      {0x12345678, {"LOSOWA8", "BX=AX", "KONIEC"}, 0x00D2},
      {0x000000AA, {"LOSOWA8", "BX=AX", "KONIEC"}, 0x0000},
      {0x12345678, {"LOSOWA16", "BX=AX", "KONIEC"}, 0xFCD2},
  };
  for (const auto& c : cases) {
    DosMachine machine;
    machine.setTickCount(c.ticks);
    auto program = compileAndRun(machine, source(c.lines));
    expectCleanExit(program);
    EXPECT_EQ(program.run.registers.bx, c.bx);
    // A COM program starts with DS and ES equal, so a DS left pointing elsewhere would differ
    // here.
    EXPECT_EQ(program.run.registers.ds, program.run.registers.es);  // DS given back
  }
}

TEST(Programs, MouseStateInTextCells) {
  DosMachine machine;
  machine.setMouse(1, 320, 96);
  auto program = compileAndRun(machine, source({"POKAZMYSZ", "STANPRZYCISKOW !", "UKRYJMYSZ", "KONIEC"}));
  expectCleanExit(program);
  const auto& calls = program.run.biosCalls;
  // The three mouse calls are show (1), read state (3) and hide (2), in the order of the
  // statements. An assertion stops the test here, as the lines below index into the list.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].registers.ax, 1);
  EXPECT_EQ(calls[1].registers.ax, 3);
  EXPECT_EQ(calls[2].registers.ax, 2);
  // Pixel 320 / 8 gives column 40 and 96 / 8 gives row 12. The values are read at the end of the
  // run, so they must also survive UKRYJMYSZ.
  EXPECT_EQ(program.run.registers.cl(), 40);
  EXPECT_EQ(program.run.registers.dl(), 12);
  EXPECT_EQ(program.run.registers.bl(), 1);
}

TEST(Programs, ScreenStatementsCallTheBiosWithTheirOperands) {
  // AX, CX and DX are compared in full, so the rows also pin what earlier statements left behind.
  // TRYB 3 still shows DX = 050Ah from POZYCJA, and CZEKAJ shows AL = 41h from PISZZNAK and DX =
  // 50 from PUNKT. Reordering the statements changes these rows.
  struct Expected {
    uint8_t interrupt;
    uint16_t ax, cx, dx;
    // The fields are int and not bytes, so that -1 lies outside the range a register half can
    // hold.
    int bh = -1, bl = -1;  // -1: not checked
  };
  const Expected expected[] = {
      {0x10, 0x0600, 0x0000, 0x184F, 0x1F},  // CZYSC 31: clear
      {0x10, 0x0200, 0x0000, 0x0000, 0x00},  //           home
      {0x10, 0x0200, 0x0000, 0x050A, 0x00},  // POZYCJA 10, 5
      {0x10, 0x0003, 0x0000, 0x050A},        // TRYB 3
      {0x10, 0x0C04, 100, 50},               // PUNKT 100,50,4
      {0x10, 0x0941, 3, 50, -1, 30},         // PISZZNAK 65,30,3
      {0x15, 0x8641, 16, 50},                // CZEKAJ 16
  };
  DosMachine machine;
  auto program = compileAndRun(machine, source({"CZYSC 31", "POZYCJA 10, 5", "TRYB 3", "PUNKT 100,50,4",
                                                "PISZZNAK 65,30,3", "CZEKAJ 16", "KONIEC"}));
  expectCleanExit(program);
  // The loop indexes both lists together, so a different count has to end the test first.
  ASSERT_EQ(program.run.biosCalls.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const auto& call = program.run.biosCalls[i];
    const auto& e = expected[i];
    EXPECT_EQ(call.interrupt, e.interrupt);
    EXPECT_EQ(call.registers.ax, e.ax);
    EXPECT_EQ(call.registers.cx, e.cx);
    EXPECT_EQ(call.registers.dx, e.dx);
    if (e.bh >= 0) {
      EXPECT_EQ(call.registers.bh(), e.bh);
    }
    if (e.bl >= 0) {
      EXPECT_EQ(call.registers.bl(), e.bl);
    }
  }
}

// Port 60h holds the scan code of the last key read ("z": 2Ch).
TEST(Programs, PortsAreWrittenAndReadThroughDx) {
  DosMachine machine;
  machine.setInput("z");
  auto program =
      compileAndRun(machine, source({"DX=$3F8", "AL=65", "DOPORTU", "CZYTAJ", "DX=$60", "ZPORTU", "BL=AL", "KONIEC"}));
  expectCleanExit(program);
  ASSERT_EQ(program.run.portWrites.size(), 1u);
  EXPECT_EQ(program.run.portWrites[0].port, 0x3F8);
  EXPECT_EQ(program.run.portWrites[0].value, 65);
  EXPECT_EQ(program.run.registers.bl(), 0x2C);
}

TEST(Programs, PrzerwanieCallsTheInterruptWithTheProgramsRegisters) {
  DosMachine machine;
  // The first number is decimal, 33 = 21h, so DOS function 2 prints DL as "A". The second is
  // hexadecimal, 10h. Only that one appears in biosCalls, and its DL shows that the registers last
  // from one interrupt to the next.
  auto program = compileAndRun(machine, source({"AH=2", "DL=65", "PRZERWANIE 33", "PRZERWANIE $10", "KONIEC"}));
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, "A");
  ASSERT_EQ(program.run.biosCalls.size(), 1u);
  EXPECT_EQ(program.run.biosCalls[0].registers.dl(), 65);
}

}  // namespace
}  // namespace programs
