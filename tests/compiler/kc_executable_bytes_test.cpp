// The in-memory compile the debugger steps through makes the very bytes the
// kc executable writes: every example, and sources whose include files are
// found beside them and through KC.CFG's directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/support/child_status.h"
#include "tests/support/temp_dir_test.h"

namespace {

// kc run on name in the current directory, its output thrown away; its exit code.
int runKc(const std::string& name) {
  const pid_t pid = fork();
  // The child replaces its standard streams before execl, so kc inherits them and neither waits
  // for input nor mixes its output with the test's.
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(KC_PATH, KC_PATH, name.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process, and 127 makes the caller's check for 0 fail.
    _exit(127);
  }
  const int status = kolcantest::waitForChild(pid);
  // A kc killed by a signal gives -1, which no normal exit status (0 to 255) can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Program {
  std::string what;
  std::map<std::string, std::string> files;
  std::string source, com;  // what kc is given, what it writes
};

std::vector<Program> programs() {
  std::vector<Program> all;
  for (const auto& entry : std::filesystem::directory_iterator(KOLCAN_EXAMPLES)) {
    if (entry.path().extension() != ".kci") continue;
    std::string com = entry.path().stem().string();
    // The .COM name is upper-cased, so abc.kci is looked for as ABC.COM; the cast keeps toupper
    // defined for negative chars.
    for (char& c : com) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string name = entry.path().filename().string();
    all.push_back({name, {{name, kolcantest::readWholeFile(entry.path())}}, name, com + ".COM"});
  }
  const std::string lib = kctest::source({"ZMIENNA %L", "PROCEDURA P()", "%L=AX", "KONIEC P()"});
  all.push_back({"an include file beside the source",
                 {{"T.KCI", kctest::source({"AX=5", "P()", "KONIEC", "#WSTAW LIB.KCI"})}, {"LIB.KCI", lib}},
                 "T.KCI",
                 "T.COM"});
  // LIB.KCI lies only in inc, so it can be found only through the /I line of KC.CFG.
  all.push_back({"an include file in KC.CFG's directory",
                 {{"KC.CFG", "/Iinc\r\n"},
                  {"T.KCI", kctest::source({"AX=5", "P()", "KONIEC", "#WSTAW LIB.KCI"})},
                  {"inc/LIB.KCI", lib}},
                 "T.KCI",
                 "T.COM"});
  return all;
}

class ExecutableBytes : public TempDirTest {};

TEST_F(ExecutableBytes, InMemoryCompileMakesWhatKcWrites) {
  enterDir();
  const std::vector<Program> all = programs();
  // Two programs are built by hand, so more than two means that at least one example was found.
  ASSERT_GT(all.size(), 2u);
  for (const Program& p : all) {
    SCOPED_TRACE(p.what);
    for (const auto& [name, bytes] : p.files) writeFile(name, bytes);
    const kc::CompiledProgram inMemory = kc::compileInMemory(p.source);
    ASSERT_EQ(inMemory.exitCode, 0) << inMemory.printed;
    ASSERT_TRUE(inMemory.com);
    ASSERT_EQ(runKc(p.source), 0);
    const std::string written = readFile(p.com);
    EXPECT_EQ(std::string(inMemory.com->begin(), inMemory.com->end()), written);
    // Both include programs write T.COM and use LIB.KCI. Without this clean-up a stale .COM could
    // be compared, or the last program could find the earlier LIB.KCI beside its source.
    std::filesystem::remove(p.com);
    for (const auto& [name, bytes] : p.files) std::filesystem::remove(name);
  }
}

}  // namespace
