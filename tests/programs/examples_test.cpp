// The bundled example programs, compiled and run in the DOS machine.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/programs/examples.h"
#include "tests/programs/run_program.h"

namespace programs {
namespace {

using runnertest::DosMachine;
using namespace std::string_literals;

ProgramRun runExample(DosMachine& machine, const std::string& name) {
  return compileAndRun(machine, exampleSource(name));
}

TEST(Examples, Hello) {
  DosMachine machine;
  auto program = runExample(machine, "hello.kci");
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, expectedHelloOutput);
}

TEST(Examples, Licz) {
  DosMachine machine;
  auto program = runExample(machine, "licz.kci");
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, expectedLiczOutput);
}

TEST(Examples, ZgadnijWithTheSecretSeven) {
  DosMachine machine;
  machine.setTickCount(0xAD);  // ADh XOR AAh = 7
  // One guess below seven, one above and the hit take the game through its three answers, hence
  // the count 003. The CR ends the name, and the digits need no Enter.
  machine.setInput("Ola\r597");
  auto program = runExample(machine, "zgadnij.kci");
  expectCleanExit(program);
  const std::string prompt = "Zgadnij cyfr\x91 od 0 do 9: ";
  EXPECT_EQ(program.run.output, "Jak masz na imi\x91? Ola\r\r\n" + prompt + "5\r\nZa ma\x92o!\r\n" + prompt +
                                    "9\r\nZa du\xA7o!\r\n" + prompt +
                                    "7\r\nBrawo, Ola\0! Liczba pr\xA2"
                                    "b: 003\r\n"s);
}

// As under DOSBox: keys from a file, single keys not echoed.
TEST(Examples, ZgadnijWithRedirectedInput) {
  // The secrets are the first, a middle and the last of the digits typed. With secret 0 the game
  // ends on its first guess and leaves the other nine keys unread.
  for (int secret : {0, 4, 9}) {
    DosMachine machine;
    // For secret 4 the count is AAh XOR 14 = A4h. The game's XOR gives back 14, which is 4 after
    // the remainder by ten.
    machine.setTickCount(0xAA ^ (secret + 10));  // 10 more: the remainder loop runs
    machine.setInput(zgadnijInput, DosMachine::Input::RedirectedFile);
    auto program = runExample(machine, "zgadnij.kci");
    expectCleanExit(program);
    EXPECT_EQ(program.run.output, expectedZgadnijOutput(secret, false));
  }
}

TEST(Examples, KopiujCopiesAFileOfSeveralBlocks) {
  DosMachine machine;
  std::string text;
  // The thirty lines come to 1130 bytes. Their numbers differ, so a part lost, repeated or out of
  // place shows up in the comparison.
  for (int i = 0; i < 30; ++i) text += "Wiersz numer " + std::to_string(i) + " pliku do skopiowania\r\n";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the program runs.
  std::ofstream(machine.directory() / "ZRODLO.TXT", std::ios::binary) << text;
  auto program = runExample(machine, "kopiuj.kci");
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, expectedKopiujOutput);
  EXPECT_EQ(kolcantest::readWholeFile(machine.directory() / "KOPIA.TXT"), text);
}

TEST(Examples, KopiujWithoutItsSource) {
  DosMachine machine;
  auto program = runExample(machine, "kopiuj.kci");
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, "Kopiowanie ZRODLO.TXT do KOPIA.TXT\r\nNie ma pliku ZRODLO.TXT\r\n");
  // The program must notice the missing source before it creates the target, or an empty copy
  // would be left behind.
  EXPECT_FALSE(std::filesystem::exists(machine.directory() / "KOPIA.TXT"));
}

TEST(Examples, EkranDrawsThroughTheBios) {
  DosMachine machine;
  // One key answers the closing prompt; without it the run would stop with a fault for ended
  // input.
  machine.setInput("x");
  auto program = runExample(machine, "ekran.kci");
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, expectedEkranOutput);
  std::vector<uint16_t> functions;
  for (const auto& call : program.run.biosCalls) functions.push_back(call.registers.ah());
  // mode, clear and home, three positions with the characters between, clear and home
  EXPECT_EQ(functions, (std::vector<uint16_t>{0x00, 0x06, 0x02, 0x02, 0x02, 0x09, 0x02, 0x09, 0x02, 0x06, 0x02}));
  // Call 1 is the 06h that clears the screen, with its attribute in BH; call 5 is the first 09h.
  EXPECT_EQ(program.run.biosCalls[1].registers.bh(), 0x1F);
  EXPECT_EQ(program.run.biosCalls[5].registers.ax, 0x09B1);  // 177 with attribute 1Eh, 27 times
  EXPECT_EQ(program.run.biosCalls[5].registers.bl(), 0x1E);
  EXPECT_EQ(program.run.biosCalls[5].registers.cx, 27);
}

TEST(Examples, MyszReportsTheCellClicked) {
  DosMachine machine;
  // The left button is down at pixel 320, 96. With cells of 8 by 8 pixels that is column 40, row
  // 12.
  machine.setMouse(1, 320, 96);
  auto program = runExample(machine, "mysz.kci");
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, expectedMyszOutput);
}

}  // namespace
}  // namespace programs
