// The DOS machine itself, on small hand-assembled programs (offsets from 100h).
#include "tests/runner/support/test_machine.h"

#include <gtest/gtest.h>

namespace runnertest {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes withText(Bytes code, const std::string& text) {
  code.insert(code.end(), text.begin(), text.end());
  return code;
}

TEST(DosMachine, PrintsAStringAndExitsWithItsCode) {
  DosMachine machine;
  // mov dx,10Ch; mov ah,9; int 21h; mov ax,4C07h; int 21h; "Hi$"
  auto result = machine.run(withText({0xBA, 0x0C, 0x01, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x07, 0x4C, 0xCD, 0x21}, "Hi$"));
  EXPECT_EQ(result.fault, "");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_EQ(result.output, "Hi");
}

TEST(DosMachine, ServicesItDoesNotOfferAreFaultsNamingThem) {
  struct Case {
    Bytes program;
    std::string fault;
  } cases[] = {
      {{0xB4, 0x7F, 0xCD, 0x21}, "INT 21h function 7Fh is not served at 1000:0102"},
      {{0x90, 0xCD, 0x60}, "INT 60h is not served at 1000:0101"},
      {{0xB4, 0x99, 0xCD, 0x10}, "INT 10h function 99h is not served at 1000:0102"},
  };
  for (const auto& c : cases) {
    DosMachine machine;
    auto result = machine.run(c.program);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.fault, c.fault);
  }
}

TEST(DosMachine, AProgramThatNeverEndsStopsAtTheInstructionLimit) {
  DosMachine machine;
  machine.setInstructionLimit(1000);
  auto result = machine.run({0xEB, 0xFE});  // jmp $
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(result.fault, "no exit within 1000 instructions");
}

// mov dx,10Bh; mov ah,0Ah; int 21h; mov ah,4Ch; int 21h; buffer of room 5 at 10Bh
const Bytes lineInput = {0xBA, 0x0B, 0x01, 0xB4, 0x0A, 0xCD, 0x21, 0xB4, 0x4C, 0xCD, 0x21, 0x05, 0, 0, 0, 0, 0, 0, 0};

TEST(DosMachine, LineInputEchoesAsDosDoes) {
  struct Case {
    std::string keys, echo, stored;
  } cases[] = {
      {"ab\r", "ab\r", "ab"},
      {"abcdefg\r", "abcd\a\a\a\r", "abcd"},  // room 5: four keys and the CR
      {"ab\bc\r", "ab\b \bc\r", "ac"},
      {"\nab\r", "\nab\r", "\nab"},  // an LF is stored: lines end in CR alone
  };
  for (const auto& c : cases) {
    DosMachine machine;
    machine.setInput(c.keys);
    auto result = machine.run(lineInput);
    ASSERT_EQ(result.fault, "") << c.keys;
    EXPECT_EQ(result.output, c.echo);
    EXPECT_EQ(result.byteAt(0x10C), c.stored.size());
    EXPECT_EQ(result.bytesAt(0x10D, c.stored.size() + 1), c.stored + "\r");
  }
}

TEST(DosMachine, ASingleKeyIsEchoedFromTheKeyboardOnly) {
  // mov ah,1; int 21h; mov ah,4Ch; int 21h
  const Bytes readKey = {0xB4, 0x01, 0xCD, 0x21, 0xB4, 0x4C, 0xCD, 0x21};
  for (auto from : {DosMachine::Input::Keyboard, DosMachine::Input::RedirectedFile}) {
    DosMachine machine;
    machine.setInput("k", from);
    auto result = machine.run(readKey);
    ASSERT_EQ(result.fault, "");
    EXPECT_EQ(result.exitCode, 'k');
    EXPECT_EQ(result.output, from == DosMachine::Input::Keyboard ? "k" : "");
  }
}

// A terminal is set up for keys only when the program reads them: output,
// with its Ctrl-C check, leaves it alone, so a hello program starts fast.
TEST(DosMachine, OnlyReadingTheKeyboardAsksForTheKeys) {
  struct Case {
    const char* what;
    Bytes call;
    bool takesKeys;
  };
  const Case cases[] = {
      {"02h", {0xB4, 0x02, 0xB2, 0x41, 0xCD, 0x21}, false},
      {"40h to handle 1", {0xB4, 0x40, 0xBB, 0x01, 0x00, 0xB9, 0x01, 0x00, 0xBA, 0x00, 0x01, 0xCD, 0x21}, false},
      {"01h", {0xB4, 0x01, 0xCD, 0x21}, true},
      {"06h FFh", {0xB4, 0x06, 0xB2, 0xFF, 0xCD, 0x21}, true},
      {"0Bh", {0xB4, 0x0B, 0xCD, 0x21}, true},
      {"INT 16h 00h", {0xB4, 0x00, 0xCD, 0x16}, true},
      {"INT 16h 01h", {0xB4, 0x01, 0xCD, 0x16}, true},
  };
  const Bytes exit = {0xB8, 0x00, 0x4C, 0xCD, 0x21};  // mov ax,4C00h; int 21h
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DosMachine machine;
    machine.setInput("k");
    Bytes program = c.call;
    program.insert(program.end(), exit.begin(), exit.end());
    auto result = machine.run(program);
    ASSERT_EQ(result.fault, "");
    EXPECT_EQ(result.keysTaken, c.takesKeys);
  }
}

TEST(DosMachine, InputThatRunsOutIsAFault) {
  DosMachine machine;
  machine.setInput("ab");
  auto result = machine.run(lineInput);
  EXPECT_EQ(result.stop, runner::Stop::inputEnded);
  EXPECT_EQ(result.fault, "standard input ended while the program waits for a key");
}

TEST(DosMachine, AFailedCallSetsCarryAndTheErrorCode) {
  DosMachine machine;
  // mov dx,110h; mov ax,3D00h; int 21h; mov bx,ax; pushf; pop cx; mov ah,4Ch; int 21h
  auto result = machine.run(
      withText({0xBA, 0x10, 0x01, 0xB8, 0x00, 0x3D, 0xCD, 0x21, 0x8B, 0xD8, 0x9C, 0x59, 0xB4, 0x4C, 0xCD, 0x21},
               std::string("NONE.TXT\0", 9)));
  ASSERT_EQ(result.fault, "");
  EXPECT_EQ(result.registers.bx, 2);  // file not found
  EXPECT_EQ(result.registers.cx & 1, 1);
}

TEST(DosMachine, FilesAreCreatedUpperCaseAndDuplicatedHandlesShareThePosition) {
  DosMachine machine;
  const Bytes code = {
      // clang-format off
      0xBA, 0x39, 0x01,  // mov dx,name
      0x33, 0xC9,        // xor cx,cx
      0xB4, 0x3C, 0xCD, 0x21,  // create: AX = handle
      0x8B, 0xD8,              // mov bx,ax
      0xB9, 0x03, 0x00, 0xBA, 0x41, 0x01, 0xB4, 0x40, 0xCD, 0x21,  // write "xyz"
      0xB9, 0x09, 0x00, 0xB4, 0x46, 0xCD, 0x21,                    // handle 9 := handle 5
      0xBB, 0x09, 0x00, 0xB9, 0x01, 0x00, 0xBA, 0x44, 0x01, 0xB4, 0x40, 0xCD, 0x21,  // write "!" to 9
      0xB4, 0x3E, 0xCD, 0x21,              // close 9
      0xBB, 0x05, 0x00, 0xB4, 0x3E, 0xCD, 0x21,  // close 5
      0xB8, 0x00, 0x4C, 0xCD, 0x21,
      // clang-format on
  };
  ASSERT_EQ(code.size(), 0x39u);
  auto result = machine.run(withText(code, std::string("out.txt\0xyz!", 12)));
  ASSERT_EQ(result.fault, "");
  EXPECT_EQ(kolcantest::readWholeFile(machine.directory() / "OUT.TXT"), "xyz!");
  EXPECT_FALSE(std::filesystem::exists(machine.directory() / "out.txt"));
}

TEST(DosMachine, TheTickCountLiesAt0046C) {
  DosMachine machine;
  machine.setTickCount(0x12345678);
  // xor ax,ax; mov ds,ax; mov al,[046Ch]; mov ah,4Ch; int 21h
  auto result = machine.run({0x33, 0xC0, 0x8E, 0xD8, 0xA0, 0x6C, 0x04, 0xB4, 0x4C, 0xCD, 0x21});
  ASSERT_EQ(result.fault, "");
  EXPECT_EQ(result.exitCode, 0x78);
}

TEST(DosMachine, BiosAndMouseCallsAreRecordedAndTheMouseAnswers) {
  DosMachine machine;
  machine.setMouse(1, 320, 96);
  // mov ax,3; int 33h; mov cx,5; mov ah,0Ch; int 10h; mov ah,4Ch; int 21h
  auto result =
      machine.run({0xB8, 0x03, 0x00, 0xCD, 0x33, 0xB9, 0x05, 0x00, 0xB4, 0x0C, 0xCD, 0x10, 0xB4, 0x4C, 0xCD, 0x21});
  ASSERT_EQ(result.fault, "");
  ASSERT_EQ(result.biosCalls.size(), 2u);
  EXPECT_EQ(result.biosCalls[0].interrupt, 0x33);
  EXPECT_EQ(result.biosCalls[0].registers.ax, 3);
  EXPECT_EQ(result.biosCalls[1].interrupt, 0x10);
  EXPECT_EQ(result.biosCalls[1].registers.ah(), 0x0C);
  EXPECT_EQ(result.biosCalls[1].registers.cx, 5);
  EXPECT_EQ(result.biosCalls[1].registers.dx, 96);
  EXPECT_EQ(result.registers.bx, 1);
}

// What the processor will not run ends the run with the instruction's
// bytes and its CS:IP.
TEST(DosMachine, InstructionsItCannotRunAreFaultsNamingTheirBytes) {
  struct Case {
    Bytes program;
    std::string fault;
  } cases[] = {
      {{0x90, 0xD9, 0xEE}, "unsupported instruction D9 EE (x87) at 1000:0101"},  // nop; fldz
      {{0x0F, 0x0B}, "illegal instruction 0F 0B at 1000:0100"},                  // ud2
      {{0xFA, 0xF4}, "HLT with interrupts off at 1000:0101"},                    // cli; hlt
      {{0xEA, 0x00, 0x00, 0x00, 0xF0}, "a jump into the BIOS's stubs at F000:0000"},
  };
  for (const auto& c : cases) {
    DosMachine machine;
    auto result = machine.run(c.program);
    EXPECT_EQ(result.stop, runner::Stop::fault);
    EXPECT_EQ(result.fault, c.fault);
  }
}

// HLT with interrupts on sleeps until the next tick and goes on.
TEST(DosMachine, HltWaitsForTheNextTick) {
  DosMachine machine;
  // sti; hlt; mov ax,4C07h; int 21h
  auto result = machine.run({0xFB, 0xF4, 0xB8, 0x07, 0x4C, 0xCD, 0x21});
  ASSERT_EQ(result.fault, "");
  EXPECT_EQ(result.exitCode, 7);
}

// The handler of INT 1Ch runs at each tick while the program waits through
// INT 1Ah: five ticks, five calls (as under a real DOS).
TEST(DosMachine, TheTickHandlerRunsWhileTheProgramReadsTheClock) {
  const Bytes program = {0xb8, 0x1c, 0x25, 0xba, 0x21, 0x01, 0xcd, 0x21, 0xfb, 0x30, 0xe4, 0xcd, 0x1a, 0x89,
                         0xd6, 0x30, 0xe4, 0xcd, 0x1a, 0x29, 0xf2, 0x83, 0xfa, 0x05, 0x72, 0xf5, 0xa1, 0x27,
                         0x01, 0xb4, 0x4c, 0xcd, 0x21, 0x2e, 0xff, 0x06, 0x27, 0x01, 0xcf, 0x00, 0x00};
  for (uint32_t readsPerTick : {3u, 50u}) {
    DosMachine machine;
    machine.setTicksMoving(readsPerTick);
    auto result = machine.run(program);
    ASSERT_EQ(result.fault, "") << readsPerTick;
    EXPECT_EQ(result.exitCode, 5) << readsPerTick;
  }
}

// A host that cannot block gets the run back at each wait for a key; the
// call is made again when it resumes, a typed line keeping what it has.
TEST(DosMachine, ARunWaitingForAKeyReturnsAndResumes) {
  DosMachine machine;
  machine.setKeysWhenResumed();
  machine.setInput("ab\r");
  auto result = machine.run(lineInput);
  ASSERT_EQ(result.fault, "");
  EXPECT_EQ(result.pauses, 3);
  EXPECT_EQ(result.output, "ab\r");
  EXPECT_EQ(result.bytesAt(0x10C, 4),
            "\x02"
            "ab\r");

  struct Case {
    const char* what;
    Bytes call;  // then mov ah,4Ch; int 21h: exits with the key
  } cases[] = {
      {"INT 16h 00h", {0xB4, 0x00, 0xCD, 0x16}},
      {"0Ch then 08h keeps the key that came during the wait", {0xB8, 0x08, 0x0C, 0xCD, 0x21}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DosMachine keys;
    keys.setKeysWhenResumed();
    keys.setInput("k");
    Bytes program = c.call;
    program.insert(program.end(), {0xB4, 0x4C, 0xCD, 0x21});
    result = keys.run(program);
    ASSERT_EQ(result.fault, "");
    EXPECT_EQ(result.pauses, 1);
    EXPECT_EQ(result.exitCode, 'k');
  }
}

}  // namespace
}  // namespace runnertest
