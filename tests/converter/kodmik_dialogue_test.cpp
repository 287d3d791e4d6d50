// The dialogue, the exit codes and the messages of the program as a whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kodmik_run.h"

namespace {

// The expected outputs are joined from these pieces, exact to each CR LF. What the test types is
// not echoed, so the next question follows a prompt on the same line. The case tables are
// initialised from these strings and must stay below them.
const std::string banner = "Kodmik 1.0\r\n";
const std::string inputNamePrompt = "Podaj nazwe pliku wejsciowego: ";
const std::string outputNamePrompt = "Podaj nazwe pliku wyjsciowego: ";

std::string inputPageQuestion(const std::string& name) {
  return "Jaki jest standard polskich znakow w pliku " + name +
         "?\r\n1 - Mazowia\r\n2 - Latin II\r\n3 - CP 1250\r\n4 - ISO Latin\r\n";
}
// Unlike the input question this one offers 0, plain letters; given as the input page, 0 ends with
// exit code 3.
std::string outputPageQuestion(const std::string& name) {
  return "Jaki ma byc standard polskich znakow w pliku " + name +
         "?\r\n0 - Bez polskich liter\r\n1 - Mazowia\r\n2 - Latin II\r\n3 - CP 1250\r\n4 - ISO Latin\r\n";
}

// Latin II text with a-ogonek (A5), S-acute (97) and a Ctrl-Z, and the same in CP 1250.
const std::string latin2Text = "Za\xA5 \x97w\x1A\r\n";
// A5 becomes B9 and 97 becomes 8C; the other bytes, the Ctrl-Z included, come through unchanged. A
// hexadecimal escape takes in the hexadecimal digits that follow it, so a letter from a to f right
// behind one would alter the byte.
const std::string cp1250Text = "Za\xB9 \x8Cw\x1A\r\n";

// Each row must amount to converting a.txt from page 2 to b.txt in page 3, because the test
// compares with that one result. expectedOutput holds the dialogue only.
struct DialogueCase {
  const char* what;
  std::vector<std::string> args;
  std::string typed;
  std::string expectedOutput;
};

// Whatever the arguments leave out is asked for, in the same order.
const DialogueCase dialogueCases[] = {
    // clang-format off
    {"no arguments", {}, "a.txt\n2\nb.txt\n3\n",
     banner + inputNamePrompt + inputPageQuestion("a.txt") + outputNamePrompt + outputPageQuestion("b.txt")},
    {"answers with CR LF, blanks and empty lines", {}, "a.txt\r\n\n  2 rest\r\nb.txt\r\n\r\n\t3\r\n",
     banner + inputNamePrompt + inputPageQuestion("a.txt") + outputNamePrompt + outputPageQuestion("b.txt")},
    {"input name given", {"a.txt"}, "2\nb.txt\n3\n",
     banner + inputPageQuestion("a.txt") + outputNamePrompt + outputPageQuestion("b.txt")},
    {"input name and page given", {"a.txt", "2"}, "b.txt\n3\n", banner + outputNamePrompt + outputPageQuestion("b.txt")},
    {"only the output page asked", {"a.txt", "2", "b.txt"}, "3\n", banner + outputPageQuestion("b.txt")},
    {"all four given", {"a.txt", "2", "b.txt", "3"}, "", banner},
    {"a fifth argument is ignored", {"a.txt", "2", "b.txt", "3", "4"}, "", banner},
    {"numbers in other forms", {"a.txt", " +2", "b.txt", "$3"}, "", banner},
    // clang-format on
};

// A fresh directory per row keeps one row's b.txt from passing for the next. In the CR LF row, the
// empty line and the blanks before 2 are skipped and the word after it is dropped, while a name
// takes its whole line.
TEST(KodmikDialogue, AsksForWhatTheArgumentsLeaveOut) {
  for (const DialogueCase& c : dialogueCases) {
    KodmikDir dir;
    dir.write("a.txt", latin2Text);
    RunResult r = dir.run(c.args, typing(c.typed));
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(r.output, c.expectedOutput) << c.what;
    EXPECT_EQ(dir.read("b.txt"), cp1250Text) << c.what;
  }
}

// Exit codes in the rows: 0 for an empty input name, 1 for an input that cannot be opened, 2 for a
// page argument that is no number or an output that cannot be created, 3 and 4 for an input or
// output page out of range, 5 for a read or write error.
struct StopCase {
  const char* what;
  std::vector<std::string> args;
  std::string typed;
  int exitCode;
  std::string expectedOutput;
};

const std::string noInput = "Brak pliku lub zle wpisana nazwa!\r\n";
// Printed for either page when its argument is no number. A number out of range gets no message:
// input page 65535 wraps to -1 and ends with code 3 after the banner alone.
const std::string notANumber = "Zly standard polskich liter! Wybierz 1-4\r\n";

// Each of these ends early; none may touch the existing b.txt or leave a file behind.
const StopCase stopCases[] = {
    // clang-format off
    {"empty input name", {}, "\n", 0, banner + inputNamePrompt},
    {"end of input at the first prompt", {}, "", 0, banner + inputNamePrompt},
    {"the typed name keeps its blanks", {}, " a.txt\n", 1, banner + inputNamePrompt + noInput},
    {"input name with a NUL byte", {}, std::string("a.txt\0x\n", 8), 1, banner + inputNamePrompt + noInput},
    {"input missing", {"none.txt", "1", "b.txt", "1"}, "", 1, banner + noInput},
    {"input missing, nothing more asked", {"none.txt"}, "1\nb.txt\n1\n", 1, banner + noInput},
    {"input is a directory", {"sub", "1", "b.txt", "1"}, "", 1, banner + noInput},
    {"input page no number", {"a.txt", "x"}, "b.txt\n1\n", 2, banner + notANumber},
    {"output page no number", {"a.txt", "1", "b.txt", "1x"}, "", 2, banner + notANumber},
    {"output page empty", {"a.txt", "1", "b.txt", ""}, "", 2, banner + notANumber},
    {"output is a directory", {"a.txt", "1", "sub", "1"}, "", 2, banner + "Nie da sie utworzyc pliku sub\r\n"},
    {"output in a missing directory", {"a.txt", "1", "nodir/b.txt", "1"}, "", 2,
     banner + "Nie da sie utworzyc pliku nodir/b.txt\r\n"},
    {"output not creatable, nothing more asked", {"a.txt", "1", "sub/"}, "1\n", 2,
     banner + "Nie da sie utworzyc pliku sub/\r\n"},
    {"output name with a NUL byte", {"a.txt", "1"}, std::string("b.txt\0x\n1\n", 10), 2,
     banner + outputNamePrompt + "Nie da sie utworzyc pliku " + std::string("b.txt\0x", 7) + "\r\n"},
    {"input page too large", {"a.txt", "7", "b.txt", "1"}, "", 3, banner},
    {"input page 0", {"a.txt", "0", "b.txt", "1"}, "", 3, banner},
    {"input page wraps to -1", {"a.txt", "65535", "b.txt", "1"}, "", 3, banner},
    {"input page tested before output page", {"a.txt", "9", "b.txt", "9"}, "", 3, banner},
    {"output page too large", {"a.txt", "1", "b.txt", "5"}, "", 4, banner},
    {"output page negative", {"a.txt", "1", "b.txt", "-1"}, "", 4, banner},
    {"typed input page out of range, asked to the end", {"a.txt"}, "5\nb.txt\n1\n", 3,
     banner + inputPageQuestion("a.txt") + outputNamePrompt + outputPageQuestion("b.txt")},
    {"end of input at the input page", {"a.txt"}, "", 3,
     banner + inputPageQuestion("a.txt") + outputNamePrompt + outputPageQuestion("")},
    {"end of input at the output page", {"a.txt", "1", "b.txt"}, "\n  \n", 4, banner + outputPageQuestion("b.txt")},
    {"read error", {"/proc/self/mem", "1", "b.txt", "2"}, "", 5, banner + "Blad odczytu pliku /proc/self/mem\r\n"},
    {"write error", {"a.txt", "1", "/dev/full", "2"}, "", 5, banner + "Blad zapisu pliku /dev/full\r\n"},
    // clang-format on
};

TEST(KodmikDialogue, StopsWithItsExitCodeAndMessage) {
  for (const StopCase& c : stopCases) {
    KodmikDir dir;
    dir.write("a.txt", latin2Text);
    dir.write("b.txt", "OLD");
    std::filesystem::create_directory(dir.path("sub"));
    RunResult r = dir.run(c.args, typing(c.typed));
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(r.output, c.expectedOutput) << c.what;
    EXPECT_EQ(dir.read("b.txt"), "OLD") << c.what;
    // The exact set of names also catches a temporary file left beside an untouched b.txt.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.txt", "b.txt", "sub"})) << c.what;
  }
}

// A typed abc counts as page 0, while the argument 1x in the table above ends with code 2. Page 0
// turns A5 into a and 97 into S.
TEST(KodmikDialogue, LettersAsTheOutputPageSelectPlainLetters) {
  KodmikDir dir;
  dir.write("a.txt", latin2Text);
  RunResult r = dir.run({"a.txt", "2", "b.txt"}, typing("abc\n"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(dir.read("b.txt"), "Zaa Sw\x1A\r\n");
}

// The converted text shares the stream with the dialogue, so r.output ends with it and the
// directory gains no file.
TEST(KodmikDialogue, EmptyOutputNameWritesToStandardOutputAfterTheDialogue) {
  KodmikDir dir;
  dir.write("a.txt", latin2Text);
  RunResult r = dir.run({"a.txt"}, typing("2\n\n3\n"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, banner + inputPageQuestion("a.txt") + outputNamePrompt + outputPageQuestion("") + cp1250Text);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"a.txt"});

  // An empty argument counts as given, so nothing is asked.
  r = dir.run({"a.txt", "2", "", "3"});
  EXPECT_EQ(r.output, banner + cp1250Text);
}

// The other 45 characters must be dropped with their line. Read as the next answer they would be
// letters, which select page 0, and the file would not hold the CP 1250 text.
TEST(KodmikDialogue, TypedNamesAreCutAt255Characters) {
  KodmikDir dir;
  dir.write("a.txt", latin2Text);
  std::string longName(300, 'n');
  RunResult r = dir.run({"a.txt", "2"}, typing(longName + "\n3\n"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(dir.read(longName.substr(0, 255)), cp1250Text);
}

}  // namespace
