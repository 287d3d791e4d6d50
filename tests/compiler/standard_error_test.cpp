// kc's standard error: one line per error in the form editors read, the
// #WSTAW lines that led to an include file, and the warnings of the sizing
// pass. Every row is also compiled without a diagnostics stream, and its
// standard output, exit code and files must be the same either way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/compiler/support/compile_run.h"

namespace {

using kctest::source;
using Files = std::map<std::string, std::string>;

// kc with args in a fresh directory holding files, left to its quick
// readers; diagnostics is empty without a diagnostics stream.
kctest::CompileResult runKc(const Files& files, const std::vector<std::string>& args, bool withDiagnostics) {
  // The two empty strings and the empty function mean no standard input, no .COM collected into
  // the result and no step before kc starts. A .COM that kc writes still shows up in filesAfter,
  // so the rows can compare it there.
  return kctest::compileInDir(files, args, "", "", {}, false, withDiagnostics);
}

// Ends each line with a bare LF, as the expected standard error does, where source() ends lines
// with CR LF. An empty list gives an empty text.
std::string lines(const std::vector<std::string>& text) {
  std::string joined;
  for (const std::string& line : text) joined += line + "\n";
  return joined;
}

// One row: the files, the arguments, and the exit code and whole standard error they must give.
// args comes last and has a default, so a row can leave it out and compile T. A row that names
// another source gives its own list.
struct ErrCase {
  const char* what;
  Files files;
  int exitCode;
  std::string err;
  std::vector<std::string> args = {"T"};
};

// The rows run as Kc/StandardError, apart from the plain TEST below, which belongs to the suite
// StandardError.
class StandardError : public testing::TestWithParam<ErrCase> {};

// Compiles the row twice, each time in its own fresh directory. The first run is held to the row's
// exit code and to its standard error as a whole, so an extra or missing line fails. The second
// run has no expectations of its own: it is held to the first, and filesAfter compares the names
// and bytes of every regular file left behind.
TEST_P(StandardError, Reports) {
  const ErrCase& c = GetParam();
  const kctest::CompileResult with = runKc(c.files, c.args, true);
  EXPECT_EQ(with.exitCode, c.exitCode) << with.printed;
  EXPECT_EQ(with.diagnostics, c.err);
  const kctest::CompileResult without = runKc(c.files, c.args, false);
  EXPECT_EQ(with.exitCode, without.exitCode);
  EXPECT_EQ(with.printed, without.printed);
  EXPECT_EQ(with.filesAfter, without.filesAfter);
}

// An LF is lone by the byte before it, also where the 16 KB reading buffer
// ends between the two: the warning names it wherever it stands, and a CR
// LF split by the buffer's end is no lone LF.
TEST(StandardError, LoneLineFeedsAtTheReadingBuffersEnd) {
  constexpr size_t bufferEnd = 16384;
  // The LF takes the offsets 16382 to 16385. At 16384 it is the first byte of the second buffer
  // and the byte before it the last of the first, so whether it is lone can't be told from the new
  // buffer alone. The offsets on either side cover both bytes lying in one buffer.
  for (size_t at = bufferEnd - 2; at <= bufferEnd + 1; ++at) {
    for (const bool afterCarriageReturn : {false, true}) {
      SCOPED_TRACE(std::to_string(at) + (afterCarriageReturn ? " after a CR" : " lone"));
      const std::string lineEnd = afterCarriageReturn ? "\r\n" : "\n";
      // The line is built so that its LF lands at offset at: two bytes of "* ", then as many x as
      // are left after the line end is taken off. For at = 16384 and a lone LF that is 16382 x,
      // for CR LF 16381. A lone LF does not end the comment, which then runs on through NIC to the
      // next CR LF. KONIEC comes after that on a line of its own, so the program still has code
      // and no second warning appears.
      const std::string text = "* " + std::string(at + 1 - lineEnd.size() - 2, 'x') + lineEnd + "NIC\r\n" +
                               source({"* " + std::string(100, 'y'), "KONIEC"});
      ASSERT_EQ(text[at], '\n');
      const kctest::CompileResult run = runKc({{"t.kci", text}}, {"T"}, true);
      EXPECT_EQ(run.exitCode, 0) << run.printed;
      // Columns count from 1, so an LF at offset 16384 of the first line is reported in column
      // 16385.
      EXPECT_EQ(run.diagnostics, afterCarriageReturn ? ""
                                                     : lines({"t.kci:1:" + std::to_string(at + 1) +
                                                              ": uwaga: wiersz konczy sie samym LF zamiast CR LF"}));
    }
  }
}

// Fills files with a chain of includes and returns the standard error it must give. t.kci includes
// l1.kci, each of l1 to l11 includes the next on its second line, and l12 holds the unknown
// command. The #WSTAW lines name the files in capitals while the files have small letters, and the
// messages show the names as they are on disk.
std::string twelveDeepChain(Files& files) {
  files["t.kci"] = source({"#WSTAW L1.KCI"});
  // Stops at l11, as l12 is the file with the error and includes nothing.
  for (int level = 1; level < 12; ++level)
    files["l" + std::to_string(level) + ".kci"] = source({"NIC", "#WSTAW L" + std::to_string(level + 1) + ".KCI"});
  files["l12.kci"] = source({"XYZ"});
  std::vector<std::string> expected = {"t.kci:1: w pliku wstawionym stad"};
  // With the line for t.kci already there, l1 to l9 make up the ten include lines that are
  // printed, outermost first.
  for (int level = 1; level < 10; ++level)
    expected.push_back("l" + std::to_string(level) + ".kci:2: w pliku wstawionym stad");
  // Twelve files include another one, t.kci and l1 to l11. Ten are listed, which leaves l10 and
  // l11 for this count.
  expected.push_back("pominieto dalsze pliki wstawiajace: 2");
  expected.push_back("l12.kci:1:1: blad 1: Nieznana komenda \"XYZ\"");
  return lines(expected);
}

// The files and the expected text come from one call, so the row can't be written as a plain
// initializer. It is made with both empty and then filled; args keeps its default.
ErrCase deepChainCase() {
  ErrCase c{"include lines stop at ten", {}, 1, ""};
  c.err = twelveDeepChain(c.files);
  return c;
}

// Each line is one "#" statement of 255 zero bytes, the first 0 and 254 more. 257 such lines give
// 65535 bytes, which would just fit in 64 KB by themselves but not behind the 100h bytes that lie
// before the code.
std::vector<std::string> tooLargeProgram() {
  std::string list = "# 0";
  for (int i = 1; i < 255; ++i) list += ",0";
  std::vector<std::string> text(257, list);
  return text;
}

// The part of the warning after file, line and column, so a caller puts the place in front. It
// quotes AXE and serves rows with that operand; other operands need the text written out.
const std::string cutWarning =
    ": uwaga: \"AXE\" czytane jako rejestr po dwoch pierwszych literach, a nie jest rejestrem";

std::string capRows() {
  std::vector<std::string> expected;
  for (int line = 1; line <= 20; ++line) expected.push_back("t.kci:" + std::to_string(line) + ":1" + cutWarning);
  expected.push_back("uwaga: pominieto dalsze ostrzezenia: 6");
  return lines(expected);
}

// In failing rows the exit code is also the number after "blad". A column is where the statement
// starts, not its operand, and a tab counts as one: "NIC  SKOK :BRAK" gives 6. Errors tied to no
// statement name just the file. A name such as "T.COM/x" makes T.COM a directory, so kc can't
// write it, and "T.KCI/x" does the same to the source. A space counts among the three characters
// of a number: " 100" is read as " 10", thus 10. Descriptions must stay distinct after caseName,
// since GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Kc, StandardError,
    testing::Values(
        // clang-format off
        ErrCase{"no diagnostics", {{"t.kci", source({"PISZL Witaj", "POROWNAJ AL, 10", "ZWIEKSZ AX", "KONIEC"})}}, 0, ""},
        ErrCase{"error in the main file names the file opened",
                {{"t.kci", source({"NIC", "NIC  SKOK :BRAK"})}}, 6, lines({"t.kci:2:6: blad 6: Nie ma etykiety :BRAK"})},
        ErrCase{"error two includes down",
                {{"t.kci", source({"NIC", "#WSTAW INC\\A.KCI"})},
                 {"inc/a.kci", source({"* a", " #WSTAW inc/b.kci"})},
                 {"inc/b.kci", source({"NIC", "\tZMIENNA X"})}},
                8,
                lines({"t.kci:2: w pliku wstawionym stad", "inc/a.kci:2: w pliku wstawionym stad",
                       "inc/b.kci:2:2: blad 8: Bledny typ zmiennej X"})},
        deepChainCase(),
        ErrCase{"lines count LF bytes", {{"t.kci", "PISZ a\nb\r\n  XYZ\r\n"}}, 1,
                lines({"t.kci:1:7: uwaga: wiersz konczy sie samym LF zamiast CR LF",
                       "t.kci:3:3: blad 1: Nieznana komenda \"XYZ\""})},
        ErrCase{"lines found past long ones", {{"t.kci", source({"* " + std::string(40000, 'x'), "PISZ " + std::string(300, 'a'),
                                                             "NIC", "  XYZ"})}},
                1, lines({"t.kci:2:1: uwaga: tekst skrocony do 255 znakow", "t.kci:4:3: blad 1: Nieznana komenda \"XYZ\""})},
        ErrCase{"source not found", {}, 1, lines({"BRAK.KCI: blad 1: Nie znalazlem pliku BRAK.KCI"}), {"BRAK"}},
        ErrCase{"disk error", {{"t.kci", source({"KONIEC"})}, {"T.COM/x", ""}}, 2, lines({"T.COM: blad 2: Blad dyskowy!"})},
        ErrCase{"unreadable source", {{"T.KCI/x", ""}}, 22, lines({"T.KCI: blad 22: Nie moge odczytac pliku T.KCI"})},
        ErrCase{"procedure without KONIEC names its PROCEDURA", {{"t.kci", source({"NIC", "  PROCEDURA P()", "NIC"})}},
                20, lines({"t.kci:2:3: blad 20: Brak KONIEC procedury P()"})},
        ErrCase{"program too large", {{"t.kci", source(tooLargeProgram())}}, 21,
                lines({"t.kci: blad 21: Program za duzy: kod i dane nie mieszcza sie w 64 KB"})},
        ErrCase{"configuration file", {{"t.kci", source({"NIC"})}, {"KC.CFG", "X"}}, 15,
                lines({"KC.CFG:1:1: blad 15: Blad w pliku konfiguracyjnym KC.CFG"})},
        ErrCase{"LF line ends, even after a comment, which then takes the whole file",
                {{"t.kci", "* program\nPISZL a\nKONIEC\n"}}, 0,
                lines({"t.kci:1:10: uwaga: wiersz konczy sie samym LF zamiast CR LF",
                       "t.kci:1:1: uwaga: program nie ma zadnego kodu"})},
        ErrCase{"UTF-8 letters, not in a comment",
                {{"t.kci", source({"* za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "PISZL za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85",
                                   "NIC * \xC4\x85", "KONIEC"})}},
                0, lines({"t.kci:2:1: uwaga: polska litera w UTF-8: plik nie jest w kodzie Mazowia"})},
        ErrCase{"byte operands that lose a digit",
                {{"t.kci", source({"# 1000", "POROWNAJ AL, 100", "POROWNAJ AL, 10", "# 0255,$0FF,255", "* # 1000"})}}, 0,
                lines({"t.kci:1:1: uwaga: liczba \"1000\" czytana jako 100 (licza sie trzy pierwsze znaki)",
                       "t.kci:2:1: uwaga: liczba \" 100\" czytana jako 10 (licza sie trzy pierwsze znaki)",
                       "t.kci:4:1: uwaga: liczba \"0255\" czytana jako 25 (licza sie trzy pierwsze znaki)",
                       "t.kci:4:1: uwaga: liczba \"$0FF\" czytana jako 15 (licza sie trzy pierwsze znaki)"})},
        ErrCase{"two letters taken as a register", {{"t.kci", source({"ZWIEKSZ AXE", "ZWIEKSZ AX", "PISZ8 SL", "KONIEC"})}}, 0,
                lines({"t.kci:1:1" + cutWarning,
                       "t.kci:3:1: uwaga: \"SL\" czytane jako rejestr po dwoch pierwszych literach, a nie jest rejestrem"})},
        ErrCase{"assignment sources taken as registers", {{"t.kci", source({"AX=SX", "AX=BXE", "AX=BX", "AX=XYZ", "KONIEC"})}}, 0,
                lines({"t.kci:1:1: uwaga: \"SX\" czytane jako rejestr po dwoch pierwszych literach, a nie jest rejestrem",
                       "t.kci:2:1: uwaga: \"BXE\" czytane jako rejestr po dwoch pierwszych literach, a nie jest rejestrem"})},
        ErrCase{"names and texts cut", {{"t.kci", source({":" + std::string(30, 'L'), "PISZ " + std::string(300, 'a'), "KONIEC"})}}, 0,
                lines({"t.kci:1:1: uwaga: nazwa :" + std::string(24, 'L') + " skrocona do 25 znakow",
                       "t.kci:2:1: uwaga: tekst skrocony do 255 znakow"})},
        ErrCase{"warnings stop at twenty", {{"t.kci", source(std::vector<std::string>(25, "ZWIEKSZ AXE"))}}, 0, capRows()},
        ErrCase{"warnings then the error they explain", {{"t.kci", source({"PISZL \xC4\x85", "KONIEC\xC4\x85"})}}, 1,
                lines({"t.kci:1:1: uwaga: polska litera w UTF-8: plik nie jest w kodzie Mazowia",
                       "t.kci:2:1: uwaga: polska litera w UTF-8: plik nie jest w kodzie Mazowia",
                       "t.kci:2:1: blad 1: Nieznana komenda \"KONIEC\xC4\x85\""})}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

}  // namespace
