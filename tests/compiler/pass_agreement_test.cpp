// Generated programs: both passes agree on every statement's size, and
// labels land where the sizing pass recorded them.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/compiler/support/compile_run.h"

namespace {

// Statements of the code generation and service Parts, naming data that
// only the emitting pass finds.
const char* const otherStatements[] = {
    // clang-format off
    "AX=%W",     "%W=AX",   "BL=&B",       "ZWIEKSZ %W", "ZMNIEJSZ AX", "POROWNAJ AL,5", "PISZ $S",
    "PISZL Witaj", "CZYTAJ $S", "PISZ8",   "PRZERWANIE 16", "CZEKAJ 100", "LOSOWA8",    "POKAZMYSZ",
    "LADUJ BAJT", "USTAW SLOWO", "CZYSC",  "POZYCJA 1,2", "KLAWISZ",
    // clang-format on
};

// A random program of the statements of flow, declarations and directives
// (labels and procedures used before and after they are declared), with
// statements of the other Parts among them.
std::string generateProgram(std::mt19937& random, int statements) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int labels = 1 + pick(20);
  const char* jumps[] = {"SKOK", "&SKOK", "<>SKOK", "<SKOK", ">SKOK", "<&SKOK", ">&SKOK"};
  const char* flags[] = {"I-", "I+", "D-", "D+", "C-", "C+"};
  std::vector<std::string> lines = {"ZMIENNA %W", "ZMIENNA &B", "ZMIENNA $S"};
  int procedures = 0, variables = 0, openProcedures = 0;
  for (int i = 0; i < statements; ++i) {
    switch (pick(11)) {
    case 0: lines.push_back(std::string(jumps[pick(7)]) + " :L" + std::to_string(pick(labels))); break;
    case 1: lines.push_back(std::string(flags[pick(6)]) + " NIC"); break;
    case 2: lines.push_back("* uwaga " + std::to_string(i)); break;
    case 3: lines.push_back("ZMIENNA " + std::string(1, "%&$"[pick(3)]) + "V" + std::to_string(variables++)); break;
    case 4: lines.push_back("STALA $S" + std::to_string(i) + "=tekst " + std::to_string(i)); break;
    case 5: lines.push_back("# " + std::to_string(pick(256)) + "," + std::to_string(pick(256))); break;
    case 6:
      lines.push_back("PROCEDURA P" + std::to_string(procedures++) + "()");
      ++openProcedures;
      break;
    case 7:
      if (openProcedures > 0) lines.push_back("KONIEC P" + std::to_string(procedures - openProcedures--) + "()");
      break;
    case 8:
      if (procedures > 0) lines.push_back("P" + std::to_string(pick(procedures)) + "()");
      break;
    case 9: lines.push_back(otherStatements[pick(std::size(otherStatements))]); break;
    default: lines.push_back("NIC"); break;
    }
  }
  while (openProcedures > 0) lines.push_back("KONIEC P" + std::to_string(procedures - openProcedures--) + "()");
  // Every label once, scattered over the program.
  for (int l = 0; l < labels; ++l) {
    auto at = lines.begin() + pick(static_cast<int>(lines.size()) + 1);
    lines.insert(at, ":L" + std::to_string(l));
  }
  lines.push_back("KONIEC");
  return kctest::source(lines);
}

TEST(PassAgreement, GeneratedPrograms) {
  std::mt19937 random(20261222);
  for (int program = 0; program < 40; ++program) {
    std::string text = generateProgram(random, 20 + program * 5);
    SCOPED_TRACE(text);
    kctest::expectPassesAgree(text);
    if (HasFailure()) break;
  }
}

// Runs of every kind the replay takes, in forms the usual reader and the
// general one read, broken by statements it does not take.
std::string replayProgram(std::mt19937& random, int lines) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const runLines[] = {
      // clang-format off
      "* uwaga", "*", "  * wci\x86ta", "nic", "NIC", "I- D+ C- NIC", "  c+", "# 1,2,255", "#  7", "# 1000",
      "#NAZWA 5,6", "# 65,066", "", "   ", "\tNIC", "* z\xC4\x85 UTF-8", ":M", "NIC * uwaga", "NIC SKOK :L0",
      // clang-format on
  };
  const char* const otherLines[] = {"SKOK :L0",   "<>SKOK :L1", "STALA $T", "PISZL Witaj",
                                    "ZMIENNA %W", "AX=5",       "PISZ $T3"};
  std::vector<std::string> text = {":L0", ":L1"};
  int names = 0;
  for (int i = 0; i < lines; ++i) {
    std::string line = pick(8) == 0 ? otherLines[pick(std::size(otherLines))] : runLines[pick(std::size(runLines))];
    // Names made once each and fewer than a table holds, so that no
    // declaration stops the program.
    if (line == ":M" || line == "ZMIENNA %W" || line == "STALA $T")
      line = names < 250 ? line + std::to_string(names++) : "NIC";
    if (line.starts_with("STALA")) line += "=tekst";
    text.push_back(line);
  }
  text.push_back("KONIEC");
  return kctest::source(text);
}

// The emitting pass replays what the sizing pass noted of remarks, NIC, flags,
// byte lists, labels and empty lines; compiled without that by the general
// reader, each program must print and write the same.
TEST(PassAgreement, ReplayedRunsWriteWhatCompilingWrites) {
  std::mt19937 random(20261224);
  for (int program = 0; program < 20; ++program) {
    SCOPED_TRACE("program " + std::to_string(program));
    kctest::compileBothWays({{"T.KCI", generateProgram(random, 30 + program * 10)}});
    kctest::compileBothWays({{"T.KCI", replayProgram(random, 50 + program * 20)}});
  }
  // Runs across the 16 KB reading buffer's ends, over an include and into it,
  // ending at the text's end without a line end, and an error of the
  // emitting pass after them.
  const std::string longRun = replayProgram(random, 12000);
  kctest::compileBothWays({{"T.KCI", longRun + "#WSTAW B.KCI\r\nNIC\r\n"}, {"B.KCI", "NIC\r\n* b\r\nI+"}});
  kctest::compileBothWays({{"T.KCI", longRun + "SKOK :BRAK\r\n"}});
  // Addresses and lengths the sizing pass fills in: calls before and after
  // their procedure, and a call to no procedure.
  const std::string procedures = kctest::source({"P()", "PROCEDURA P()", "NIC", "KONIEC P()", "P()"});
  kctest::compileBothWays({{"T.KCI", procedures + "KONIEC\r\n"}});
  kctest::compileBothWays({{"T.KCI", procedures + "BRAK()\r\nKONIEC\r\n"}});
  // Constants the emitting pass records as it replays, before a statement
  // that finds one, and a name given twice (its error in the emitting pass).
  const std::string constants = kctest::source({"STALA $A=raz", "NIC", "STALA %B=7", "PISZ $A", "AX=%B"});
  kctest::compileBothWays({{"T.KCI", constants + "KONIEC\r\n"}});
  kctest::compileBothWays({{"T.KCI", constants + "STALA $A=dwa\r\nKONIEC\r\n"}});
  // A STALA across the end of a reading buffer (16 KB) is read by the
  // general reader and compiled in both passes, among replayed ones.
  for (size_t before = 1; before <= 8; ++before) {
    const std::string padding = "*" + std::string((1 << 14) - before - 3, 'x') + "\r\n";
    kctest::compileBothWays({{"T.KCI", padding + constants + "STALA $C=trzy\r\nPISZ $C\r\nKONIEC\r\n"}});
  }
}

}  // namespace
