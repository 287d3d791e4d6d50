// The warnings about the traps that cost a newcomer the most, each where it
// bites and nowhere else: every example program and every example of the
// guide compiles without one. Every source is compiled with and without a
// diagnostics stream, observed and left to the quick readers: all of them
// print, exit and write alike, and both runs with diagnostics warn alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/compiler/support/compile_run.h"
#include "tests/docs/guide_examples.h"
#include "tests/support/test_files.h"

namespace {

using kctest::CompileResult;
using kctest::source;
using Files = std::map<std::string, std::string>;

// The standard error of compiling name among files, after checking that the
// four ways of compiling agree.
std::string warningsOf(const Files& files, const std::string& name = "T") {
  // The last two arguments choose observed and with a diagnostics stream, in that order. This run,
  // unobserved and with the stream, is the reference for the other three, and its text is what the
  // caller gets.
  const CompileResult quick = kctest::compileInDir(files, {name}, "", "", {}, false, true);
  const CompileResult observed = kctest::compileInDir(files, {name}, "", "", {}, true, true);
  const CompileResult plain = kctest::compileInDir(files, {name}, "", "", {}, false, false);
  const CompileResult plainObserved = kctest::compileInDir(files, {name}, "", "", {}, true, false);
  // Only the two runs with a diagnostics stream can be compared on their warnings; the plain pair
  // is left out here because it was given no stream to warn on.
  EXPECT_EQ(observed.diagnostics, quick.diagnostics) << "the quick readers warn otherwise";
  // Asking for warnings or observing must not change the compilation itself, so exit code, printed
  // text and the resulting files of all three are held against the quick run. These are EXPECT
  // checks since a function returning a string cannot use ASSERT, and a mismatch still lets the
  // caller compare the text.
  for (const CompileResult* other : {&observed, &plain, &plainObserved}) {
    EXPECT_EQ(other->exitCode, quick.exitCode);
    EXPECT_EQ(other->printed, quick.printed);
    EXPECT_EQ(other->filesAfter, quick.filesAfter);
  }
  // Errors arrive in this text too, as "blad N" lines beside the "uwaga" ones, so an empty string
  // means neither a warning nor an error.
  return quick.diagnostics;
}

// Builds one whole expected line, with where as file:line:column: uwaga("t.kci:1:1", noCode) gives
// "t.kci:1:1: uwaga: program nie ma zadnego kodu" and an LF. Several warnings are expected by
// joining such lines in the order they are printed; error lines have another form and are written
// out in the cases.
std::string uwaga(const std::string& where, const std::string& text) { return where + ": uwaga: " + text + "\n"; }

const std::string runsOn = "program nie konczy sie poleceniem KONIEC: dalej sa juz dane";
// Stands at 1:1 whatever the file holds, even when it is empty. Declarations alone draw it, but a
// file of procedures alone does not, as it is meant to be included.
const std::string noCode = "program nie ma zadnego kodu";
// For a known statement whose operands fit none of its forms, such as AX=BL with its two widths;
// the program still compiles, and the statement adds nothing to it.
const std::string noCodeForOperands = "polecenie nie bierze takich parametrow: nie daje kodu";
// The screen forms print through DOS function 9, which stops at the first $. PISZL has a longer
// wording of its own, because the CR LF placed after the text is lost as well. The file form, with
// #1, writes the $ and stays silent.
const std::string dollarEndsText = "tekst konczy sie na pierwszym $";

// One row of the table: the sources, and all that compiling them must write to standard error.
struct WarningCase {
  // Turned into the test's name by caseName, so two rows must not share a description: googletest
  // refuses duplicate names in one suite.
  const char* what;
  // Needs an entry t.kci, since the test compiles the default name T; further entries are there
  // for #WSTAW to find.
  Files files;
  std::string err;  // empty: the source is right and must not warn
};

// Holds no state: it only binds the row type, so that each row runs and is reported as a test of
// its own.
class TrapWarning : public testing::TestWithParam<WarningCase> {};

// The text is compared whole, so a second warning, a missing one or another order fails the row
// just as a wrong position does.
TEST_P(TrapWarning, FiresWhereTheTrapBites) { EXPECT_EQ(warningsOf(GetParam().files), GetParam().err); }

// The lines as t.kci, with CR LF.
Files program(const std::vector<std::string>& lines) { return {{"t.kci", source(lines)}}; }

// The rows go by trap, and each group closes with or contains sources that come close to the trap
// but must stay silent. Some rows also settle which warning wins: "PISZ $IMIE " is a blank after a
// name when $IMIE is declared, but a text ended by its $ when it is not; 254 letters and a $ draw
// only the cut to 255, not the $ warning.
INSTANTIATE_TEST_SUITE_P(
    Kc, TrapWarning,
    testing::Values(
        // clang-format off
        WarningCase{"no KONIEC at the end", program({"PISZL a"}), uwaga("t.kci:1:1", runsOn)},
        WarningCase{"a conditional jump last", program({":A", "POROWNAJ AL,1", "&SKOK :A"}), uwaga("t.kci:3:1", runsOn)},
        WarningCase{"a label after KONIEC, a jump may land there", program({"SKOK :K", "KONIEC", ":K"}), uwaga("t.kci:3:1", runsOn)},
        WarningCase{"the last of the flag words on a line", program({"KONIEC", "NIC  C-"}), uwaga("t.kci:2:6", runsOn)},
        WarningCase{"remarks after the last statement", program({"KONIEC", "NIC", "* a", "  * b"}), uwaga("t.kci:2:1", runsOn)},
        WarningCase{"a procedure's KONIEC is not the program's", program({"NIC", "PROCEDURA P()", "KONIEC", "KONIEC P()"}),
                    uwaga("t.kci:1:1", runsOn)},
        WarningCase{"an early return, then more of the procedure",
                    program({"NIC", "PROCEDURA P()", "KONIEC P()", "KONIEC", "KONIEC P()"}), uwaga("t.kci:1:1", runsOn)},
        WarningCase{"the end in an include file", {{"t.kci", source({"NIC", "#WSTAW LIB.KCI"})}, {"lib.kci", source({"PISZL a", "NIC", "* koniec"})}},
                    uwaga("lib.kci:2:1", runsOn)},
        WarningCase{"an empty file", {{"t.kci", ""}}, uwaga("t.kci:1:1", noCode)},
        WarningCase{"declarations only", program({"ZMIENNA %X", "* uwaga"}), uwaga("t.kci:1:1", noCode)},
        WarningCase{"an LF file whose first line is a comment", {{"t.kci", "* program\nPISZL a\nKONIEC\n"}},
                    uwaga("t.kci:1:10", "wiersz konczy sie samym LF zamiast CR LF") + uwaga("t.kci:1:1", noCode)},
        WarningCase{"ends by KONIEC, procedures after it", program({"PISZL a", "KONIEC", "PROCEDURA P()", "NIC", "KONIEC P()", "ZMIENNA %X"}), ""},
        WarningCase{"procedures only, a file to include", program({"* lib", "PROCEDURA P()", "KONIEC P()"}), ""},
        WarningCase{"ends by a jump", program({":A", "NIC", "SKOK :A"}), ""},
        WarningCase{"ends by a byte list", program({"NIC", "# 205,32"}), ""},
        WarningCase{"ends by a byte list of another form", program({"NIC", "#END $CD,$20"}), ""},
        WarningCase{"ends by int 20h", program({"PRZERWANIE 32"}), ""},
        WarningCase{"a lone LF inside the remark after the end", {{"t.kci", "# 205,33\r\n*x\ny\r\n"}},
                    uwaga("t.kci:2:3", "wiersz konczy sie samym LF zamiast CR LF")},

        WarningCase{"a blank after a variable's name", program({"ZMIENNA $IMIE", "PISZ $IMIE ", "KONIEC"}),
                    uwaga("t.kci:2:1", "\"$IMIE \" drukowane jako tekst, a nie zmienna (odstep na koncu)")},
        WarningCase{"a TAB after a constant's name, file form", program({"STALA $T=x", "PISZL #1,$t\t", "KONIEC"}),
                    uwaga("t.kci:2:1", "\"$T\\x09\" drukowane jako tekst, a nie zmienna (odstep na koncu)")},
        WarningCase{"names printed as named", program({"ZMIENNA $IMIE", "PISZ $IMIE", "PISZL #1,$imie", "KONIEC"}), ""},
        WarningCase{"a $ text that names nothing prints nothing", program({"PISZ $IMIE ", "KONIEC"}), uwaga("t.kci:1:1", dollarEndsText)},
        WarningCase{"a $ ends a text", program({"PISZ Cena: 5$ za sztuke", "KONIEC"}), uwaga("t.kci:1:1", dollarEndsText)},
        WarningCase{"a $ ends a line's text before its line end", program({"PISZL 5$", "KONIEC"}),
                    uwaga("t.kci:1:1", "tekst konczy sie na pierwszym $, bez konca wiersza")},
        WarningCase{"a $ past the 255 kept is cut off", program({"PISZ " + std::string(254, 'a') + "$", "KONIEC"}),
                    uwaga("t.kci:1:1", "tekst skrocony do 255 znakow")},
        WarningCase{"the file form writes a $", program({"PISZL #1,Cena: 5$ za sztuke", "ZMIENNA $S", "PISZ $S", "KONIEC"}), ""},

        WarningCase{"a remark after a register's value", program({"AX=5 * uwaga", "KONIEC"}),
                    uwaga("t.kci:1:1", "komentarz czytany jako czesc wartosci \"5 * UWAGA\"")},
        WarningCase{"a remark after a variable's value", program({"ZMIENNA %N", "%N=1\t* jeden", "KONIEC"}),
                    uwaga("t.kci:2:1", "komentarz czytany jako czesc wartosci \"1\\x09* JEDEN\"")},
        WarningCase{"a remark after a compared value, warned of once", program({"POROWNAJ AL, 10 * x", "KONIEC"}),
                    uwaga("t.kci:1:1", "komentarz czytany jako czesc wartosci \" 10 * X\"")},
        WarningCase{"a remark that makes a value too long, then its error", program({"AX=5 * a remark of some length", "KONIEC"}),
                    uwaga("t.kci:1:1", "komentarz czytany jako czesc wartosci \"5 * A REMARK OF SOME LENGTH\"") +
                        "t.kci:1:1: blad 3: 5 * A REMARK OF SOME LENGTH nie jest liczba 0-65535\n"},
        WarningCase{"remarks where they are remarks, a star in a text", program({"NIC * a", "ZMIENNA $S", "$S=2 * 3", "PISZ 2 * 3", "KONIEC"}), ""},

        WarningCase{"a variable stored into a variable", program({"ZMIENNA %N", "ZMIENNA %M", "%N=%M", "KONIEC"}),
                    uwaga("t.kci:3:1", "\"%M\" nie jest czytane: zmienna dostaje akumulator (AX, AL)")},
        WarningCase{"a variable compared with a variable", program({"ZMIENNA %N", "ZMIENNA %M", "POROWNAJ %N, %M", "KONIEC"}),
                    uwaga("t.kci:3:1", "\" %M\" nie jest liczba: liczy sie jako 0")},
        WarningCase{"a register compared with a register", program({"POROWNAJ AL,BL", "POROWNAJ SI,DI", "KONIEC"}),
                    uwaga("t.kci:1:1", "\"BL\" nie jest liczba: liczy sie jako 0") +
                        uwaga("t.kci:2:1", "\"DI\" nie jest liczba: liczy sie jako 0")},
        WarningCase{"a register added to a variable", program({"ZMIENNA &B", "ZWIEKSZ &B,BL", "KONIEC"}),
                    uwaga("t.kci:2:1", "\"BL\" nie jest liczba: liczy sie jako 0")},
        WarningCase{"numbers and registers where they are read",
                    program({"ZMIENNA %N", "%N=$FF", "%N=BX", "POROWNAJ %N,-1", "POROWNAJ AX", "POROWNAJ AL,$FF", "KONIEC"}), ""},

        WarningCase{"an amount that is a register", program({"ZWIEKSZ AX, BX", "KONIEC"}), uwaga("t.kci:1:1", noCodeForOperands)},
        WarningCase{"SI and DI have no step by one", program({"ZMNIEJSZ DI", "KONIEC"}), uwaga("t.kci:1:1", noCodeForOperands)},
        WarningCase{"a register of the other width", program({"AX=BL", "KONIEC"}), uwaga("t.kci:1:1", noCodeForOperands)},
        WarningCase{"steps and moves that write code", program({"ZWIEKSZ SI,1", "ZMNIEJSZ AX", "AX=BX", "AL=AL", "KONIEC"}), ""},

        WarningCase{"a lone star takes the next line", program({"*", "PISZL a", "KONIEC"}),
                    uwaga("t.kci:1:1", "komentarz z samej * obejmuje tez nastepny wiersz")},
        WarningCase{"a star at a line's end too", program({"NIC *", "NIC", "KONIEC"}),
                    uwaga("t.kci:1:5", "komentarz z samej * obejmuje tez nastepny wiersz")},
        WarningCase{"a lone star before an empty line or a remark", program({"*", "", "*", "  * a", "KONIEC"}), ""}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// An LF inside a name, a Mazowia name and a name of a UTF-8 source each
// stand on their one line, in UTF-8; the error on standard output keeps the
// source's bytes.
TEST(TrapWarning, NamesAndTextsAreShownOnOneLine) {
  // With no CR LF the whole source is one statement. Columns and lengths count bytes: ZMIENNA, a
  // blank and $IMI take 12, the two-byte letter 13 and 14, so the LF is at column 15. The name is
  // likewise cut after 25 bytes, the LF being one of them though shown as \x0A. As only a
  // declaration is left, the program has no code.
  EXPECT_EQ(warningsOf({{"t.kci", "ZMIENNA $IMI\xC4\x98\nPISZ Jak masz na imi\xC4\x99?\n"}}),
            uwaga("t.kci:1:15", "wiersz konczy sie samym LF zamiast CR LF") +
                uwaga("t.kci:1:1", "nazwa $IMI\xC4\x98\\x0APISZ JAK MASZ NA I skrocona do 25 znakow") +
                uwaga("t.kci:1:1", "polska litera w UTF-8: plik nie jest w kodzie Mazowia") +
                uwaga("t.kci:1:1", noCode));
  // The name is declared in capitals and printed in small letters, so the warning appears only if
  // the Mazowia letters are matched without regard to case. It shows the capitals, turned into
  // UTF-8.
  EXPECT_EQ(
      warningsOf(program({"ZMIENNA $\xA1\xA3\x9CW", "PISZ $\xA7\xA2\x92w ", "KONIEC"})),
      uwaga("t.kci:2:1", "\"$\xC5\xBB\xC3\x93\xC5\x81W \" drukowane jako tekst, a nie zmienna (odstep na koncu)"));

  // The same word as a command nobody knows, to set the two outputs of one error side by side.
  const Files mazowiaWord = program({"\xA7\xA2\x92w"});
  EXPECT_EQ(warningsOf(mazowiaWord), "t.kci:1:1: blad 1: Nieznana komenda \"\xC5\xBB\xC3\x93\xC5\x81W\"\n");
  // Standard output shows the word upper-cased but still in Mazowia, one byte a letter: A7 A2 92
  // become A1 A3 9C, where the diagnostics above have two bytes for each.
  EXPECT_EQ(kctest::compileInDir(mazowiaWord, {"T"}).lastLine(), "Blad: Nieznana komenda \"\xA1\xA3\x9CW\"");
  // Upper-cased byte by byte, the C-acute of UTF-8 (C4 86) would read as another letter.
  EXPECT_EQ(warningsOf(program({"\xC4\x86MA"})),
            uwaga("t.kci:1:1", "polska litera w UTF-8: plik nie jest w kodzie Mazowia") +
                "t.kci:1:1: blad 1: Nieznana komenda \"\xC4\x86MA\"\n");
}

// The programs of examples/ and the examples of the guide, each with the
// named guide blocks before it as its files, as the guide's own test has them.
TEST(TrapWarning, NoneInTheExamples) {
  // Subdirectories are not entered. Each program is compiled alone as t.kci, so the trace has to
  // carry its real path.
  for (const auto& entry : std::filesystem::directory_iterator(KOLCAN_EXAMPLES)) {
    if (entry.path().extension() != ".kci") continue;
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(warningsOf({{"t.kci", kolcantest::readWholeFile(entry.path())}}), "");
  }
  const guidetest::GuideParse guide = guidetest::parseGuide(kolcantest::readWholeFile(KOLCAN_GUIDE));
  // Both checks stop the test, for a guide that did not parse or gave no examples would let the
  // loop below pass without compiling anything.
  ASSERT_EQ(guide.error, "");
  ASSERT_FALSE(guide.examples.empty());
  // Grows as the guide is read, so an example sees the named blocks before it and none of those
  // after.
  Files named;
  for (const guidetest::GuideExample& example : guide.examples) {
    SCOPED_TRACE("the guide's example at line " + std::to_string(example.line));
    // CR LF is asked for because a lone LF draws a warning itself. A block that cannot be
    // converted becomes an empty file, which warns of having no code, so it fails here instead of
    // slipping through.
    const std::string bytes = guidetest::toMazowiaLines(example.source, "\r\n").value_or("");
    const std::string name = example.fileName.empty() ? "PRZYKLAD.KCI" : example.fileName;
    // A copy, so that an unnamed example does not stay behind among the files of the next ones.
    Files files = named;
    files[name] = bytes;
    EXPECT_EQ(warningsOf(files, name), "");
    // Kept only after its own compilation, and a later block of the same name takes the place of
    // the earlier one.
    if (!example.fileName.empty()) named[example.fileName] = bytes;
  }
}

}  // namespace
