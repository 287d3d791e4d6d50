// Which way of reading takes each statement. Both readers must write the
// same, so only these counts show that a quick path still runs at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/driver.h"
#include "tests/compiler/support/compile_run.h"

namespace {

using kctest::source;

std::string describe(const kc::ReaderCounts& counts) {
  return "general " + std::to_string(counts.general) + ", plain word " + std::to_string(counts.plainWord) +
         ", simple line " + std::to_string(counts.simpleLine) + ", byte list " + std::to_string(counts.byteList) +
         ", replayed " + std::to_string(counts.replayed) + " (" + std::to_string(counts.bytesReplayed) + " bytes)";
}

// The quick readers' counts; the general reader reads the same statements,
// every one of them word by word in both passes.
void expectCounts(const std::string& text, const kc::ReaderCounts& quick, uint64_t statementsPerPass) {
  const kctest::CompileResult general = kctest::compileSource(text);
  const kctest::CompileResult alone = kctest::compileInDir({{"T.KCI", text}}, {"T"}, "", "T.COM", {}, false);
  EXPECT_EQ(describe(alone.counts), describe(quick)) << "quick readers";
  EXPECT_EQ(describe(general.counts), describe({.general = 2 * statementsPerPass})) << "general reader";
}

struct PathCase {
  const char* what;
  std::string text;
  kc::ReaderCounts quick;
  uint64_t statementsPerPass;
};

void PrintTo(const PathCase& row, std::ostream* out) { *out << row.what; }

class ReaderPaths : public testing::TestWithParam<PathCase> {};

TEST_P(ReaderPaths, TakeTheirStatements) {
  const PathCase& row = GetParam();
  expectCounts(row.text, row.quick, row.statementsPerPass);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReaderPaths,
    testing::Values(
        // clang-format off
        PathCase{"a remark", source({"* uwaga"}), {.simpleLine = 1, .replayed = 1}, 1},
        PathCase{"flag words and NIC", source({"I- D+ c- nic"}), {.simpleLine = 4, .replayed = 4, .bytesReplayed = 4}, 4},
        PathCase{"a byte list", source({"# 1,2,255"}), {.simpleLine = 1, .replayed = 1, .bytesReplayed = 3}, 1},
        PathCase{"a named byte list", source({"#NAZWA 5,6"}), {.plainWord = 1, .byteList = 1, .replayed = 1, .bytesReplayed = 2}, 1},
        PathCase{"a byte operand of four digits", source({"# 1000"}), {.plainWord = 1, .replayed = 1, .bytesReplayed = 1}, 1},
        PathCase{"a jump and its label", source({"SKOK :L", ":L"}), {.plainWord = 2, .replayed = 2, .bytesReplayed = 3}, 2},
        PathCase{"a constant", source({"STALA $A=tekst"}), {.plainWord = 1, .replayed = 1}, 1},
        PathCase{"an assignment, compiled in both passes", source({"AX=5"}), {.plainWord = 2}, 1},
        PathCase{"a run broken by an assignment", source({"* a", "NIC", "AX=5", "C+"}),
                 {.plainWord = 2, .simpleLine = 3, .replayed = 3, .bytesReplayed = 2}, 4},
        PathCase{"a lone star, which takes the next line", source({"*", "XYZ", "NIC"}),
                 {.plainWord = 1, .simpleLine = 1, .replayed = 2, .bytesReplayed = 1}, 2},
        PathCase{"a last line without its line end", "NIC\r\nNIC", {.general = 2, .simpleLine = 1, .replayed = 1, .bytesReplayed = 1}, 2},
        PathCase{"a jump to no label, which stops the replay", source({"NIC", "SKOK :BRAK"}),
                 {.plainWord = 3, .simpleLine = 1}, 2}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// A small program of the benchmark's lines and mixture (remarks, jumps ahead
// to labels, flag words, byte lists, procedures, constants, NIC), with the
// statements and code of each kind tallied as it is made. It stays within
// one reading buffer, so that no line is cut by the buffer's end.
struct BenchmarkProgram {
  std::string text;
  uint64_t simpleLineStatements = 0, plainWords = 0, code = 0, data = 0;
};

BenchmarkProgram generateBenchmarkProgram(unsigned seed, int lines) {
  std::mt19937 random(seed);
  auto pick = [&](int from, int to) {
    return from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1));
  };
  auto text = [&](int n) {
    std::string letters;
    for (int i = 0; i < n; ++i) letters += "abcdefghijklmnoprstuwyz "[pick(0, 23)];
    return letters;
  };
  struct Jump {
    const char* word;
    int size;
  };
  constexpr Jump jumps[] = {{"SKOK", 3},  {"&SKOK", 4},  {"<>SKOK", 4}, {"<SKOK", 4},
                            {">SKOK", 4}, {"<&SKOK", 4}, {">&SKOK", 4}};
  constexpr const char* flags[] = {"I-", "I+", "D-", "D+", "C-", "C+"};
  BenchmarkProgram program;
  std::vector<std::string> kci;
  int labels = 0, targets = 0, procedures = 0, constants = 0;
  auto declareLabel = [&] {
    kci.push_back(":ETYKIETA" + std::to_string(labels++));
    ++program.plainWords;
  };
  for (int i = 0; i < lines; ++i) {
    const int kind = pick(0, 99);
    if (kind < 40) {
      kci.push_back("* " + text(pick(20, 120)));
      ++program.simpleLineStatements;
    } else if (kind < 45) {
      const Jump& jump = jumps[pick(0, 6)];
      const int target = labels + pick(0, 5);
      targets = std::max(targets, target + 1);
      kci.push_back(std::string(jump.word) + " :ETYKIETA" + std::to_string(target));
      ++program.plainWords;
      program.code += static_cast<uint64_t>(jump.size);
    } else if (kind < 47) {
      declareLabel();
    } else if (kind < 65) {
      std::array<int, 6> order = {0, 1, 2, 3, 4, 5};
      std::shuffle(order.begin(), order.end(), random);
      kci.push_back(std::string(flags[order[0]]) + " " + flags[order[1]] + " " + flags[order[2]] + " NIC");
      program.simpleLineStatements += 4;
      program.code += 4;
    } else if (kind < 80) {
      std::string list = "# " + std::to_string(pick(0, 255));
      const int count = pick(2, 12);
      for (int v = 1; v < count; ++v) list += "," + std::to_string(pick(0, 255));
      kci.push_back(list);
      ++program.simpleLineStatements;
      program.code += static_cast<uint64_t>(count);
    } else if (kind < 81) {
      const std::string name = "PROC" + std::to_string(procedures++) + "()";
      kci.insert(kci.end(), {"PROCEDURA " + name, "NIC", "KONIEC " + name, name});
      program.plainWords += 3;
      ++program.simpleLineStatements;
      program.code += 3 + 1 + 1 + 3;
    } else if (kind < 82) {
      const std::string literal = "x" + text(pick(150, 240));
      kci.push_back("STALA $NAPIS" + std::to_string(constants++) + "=" + literal);
      ++program.plainWords;
      program.data += literal.size() + 2;
    } else {
      kci.push_back("NIC");
      ++program.simpleLineStatements;
      ++program.code;
    }
  }
  while (labels < targets) declareLabel();
  kci.push_back("KONIEC");
  ++program.plainWords;
  program.code += 4;
  program.text = source(kci);
  return program;
}

// The sizing pass reads the simple lines whole and every other statement by
// its word straight from the buffer; the emitting pass replays all of it.
TEST(ReaderCounts, TheBenchmarksMixture) {
  for (const unsigned seed : {64u, 65u, 66u}) {
    const BenchmarkProgram program = generateBenchmarkProgram(seed, 250);
    SCOPED_TRACE(program.text);
    ASSERT_LT(program.text.size(), 1u << 14) << "past one reading buffer";
    const uint64_t statements = program.simpleLineStatements + program.plainWords;
    expectCounts(program.text,
                 {.plainWord = program.plainWords,
                  .simpleLine = program.simpleLineStatements,
                  .replayed = statements,
                  .bytesReplayed = program.code},
                 statements);
    EXPECT_EQ(kctest::compileToBytes(program.text).size(), program.code + program.data);
  }
}

// An observer is given every statement one by one, which the quick readers
// do not do: asking for both is refused.
TEST(ReaderCounts, AnObserverNeedsTheGeneralReader) {
  kc::DriverIo io;
  io.onStatement = [](const kc::StatementRecord&) {};
  EXPECT_THROW(kc::runCompiler({"T"}, io), std::invalid_argument);
}

}  // namespace
