// Every example of the language guide compiles with the built kc, with
// nothing on its standard error; those followed by an output block run under
// the built kcrun, their input piped in, and print exactly that (line ends as
// a terminal shows them).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/docs/guide_examples.h"
#include "tests/support/test_files.h"

namespace guidetest {
namespace {

namespace fs = std::filesystem;
using kolcantest::readWholeFile;
using kolcantest::writeWholeFile;

const GuideParse& guide() {
  static const GuideParse parse = parseGuide(readWholeFile(KOLCAN_GUIDE));
  return parse;
}

struct ProcessRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs a program of the build in dir, standard input from the file input
// (or /dev/null), both outputs into files there.
ProcessRun runInDirectory(const fs::path& dir, const std::vector<std::string>& argv, const std::string& input = "") {
  const fs::path out = dir / "run.out", err = dir / "run.err", in = dir / "run.in";
  writeWholeFile(in, input);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int i = open(in.c_str(), O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    execv(args[0], args.data());
    _exit(127);
  }
  ProcessRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = readWholeFile(out);
  run.err = readWholeFile(err);
  return run;
}

std::string dosBytes(const std::string& utf8, const std::string& lineEnd) {
  std::optional<std::string> bytes = toMazowiaLines(utf8, lineEnd);
  EXPECT_TRUE(bytes) << "a character that is neither ASCII nor a Polish letter";
  return bytes.value_or("");
}

// What the screen shows of console bytes: CR only returns the cursor, a 00h
// byte (the end of every string variable) is a blank cell, and blanks at a
// line's end cannot be seen, so the text reads line by line. A last line end
// is not compared.
std::string asShown(const std::string& bytes) {
  std::string shown;
  for (char c : bytes) {
    if (c == '\r') continue;
    if (c == '\n')
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    shown += c == '\0' ? ' ' : c;
  }
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
  return shown;
}

// The named blocks before this example, as files in its directory.
void writeEarlierFiles(const fs::path& dir, const GuideExample& example) {
  for (const GuideExample& earlier : guide().examples) {
    if (earlier.line >= example.line) break;
    if (!earlier.fileName.empty()) writeWholeFile(dir / earlier.fileName, dosBytes(earlier.source, "\r\n"));
  }
}

}  // namespace

// Failures name the example by its line in the guide.
void PrintTo(const GuideExample& example, std::ostream* out) { *out << "the example at line " << example.line; }

namespace {

class GuideExampleTest : public testing::TestWithParam<GuideExample> {};

TEST_P(GuideExampleTest, CompilesWithoutWarningAndPrintsItsOutput) {
  const GuideExample& example = GetParam();
  kolcantest::TempDirectory dir("guide");
  writeEarlierFiles(dir.path(), example);
  const std::string name = example.fileName.empty() ? "PRZYKLAD.KCI" : example.fileName;
  writeWholeFile(dir.path() / name, dosBytes(example.source, "\r\n"));

  ProcessRun kc = runInDirectory(dir.path(), {KC_PATH, name});
  ASSERT_EQ(kc.exitCode, 0) << kc.out << kc.err;
  EXPECT_EQ(kc.err, "");
  if (!example.output) return;

  // The input as a Linux text file gives it: LF ends a line.
  const std::string com = fs::path(name).replace_extension(".COM").string();
  ProcessRun run = runInDirectory(dir.path(), {KCRUN_PATH, "--ticks", "0", "--max-instructions", "100000000", com},
                                  dosBytes(example.input.value_or(""), "\n"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(asShown(run.out), asShown(dosBytes(*example.output, "\n")));
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideExampleTest, testing::ValuesIn(guide().examples),
                         [](const testing::TestParamInfo<GuideExample>& info) {
                           return "line" + std::to_string(info.param.line);
                         });

TEST(Guide, IsReadWhole) {
  EXPECT_EQ(guide().error, "");
  EXPECT_FALSE(guide().examples.empty());
}

TEST(GuideParse, TakesInputAndOutputOnlyRightAfterTheirExample) {
  const GuideParse parse = parseGuide(
      "Text\n```kolcan\nKLAWISZ\n```\n\n```input\nx\n```\n```output\nx\n```\n"
      "```kolcan LIB.KCI\nNIC\n```\nSome words.\n```output\ny\n```\n");
  ASSERT_EQ(parse.examples.size(), 2u);
  EXPECT_EQ(parse.examples[0].line, 2);
  EXPECT_EQ(parse.examples[0].input, "x\n");
  EXPECT_EQ(parse.examples[0].output, "x\n");
  EXPECT_EQ(parse.examples[1].fileName, "LIB.KCI");
  EXPECT_FALSE(parse.examples[1].output);
  EXPECT_EQ(parse.error, "the output block at line 16 follows no example");
  EXPECT_EQ(parseGuide("```kolcan\nNIC\n").error, "the block at line 1 is never closed");
}

TEST(GuideParse, TurnsPolishLettersIntoMazowiaAndRefusesOtherCharacters) {
  EXPECT_EQ(toMazowiaLines("ZWIĘKSZ ż\n", "\r\n"), "ZWI\x90KSZ \xA7\r\n");
  EXPECT_EQ(toMazowiaLines("Łódź", ""),
            "\x9C\xA2"
            "d\xA6");
  EXPECT_FALSE(toMazowiaLines("ü", ""));
  EXPECT_FALSE(toMazowiaLines("€", ""));
}

}  // namespace
}  // namespace guidetest
