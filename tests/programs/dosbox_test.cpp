// The example programs under DOSBox, a real DOS, and under kcrun, with the
// same input files and the same expected bytes. DOSBox: one headless start runs
// them all from one batch file with redirected input and output; the batch
// writes a marker last, and DOSBox is stopped when it appears (it does not
// always return from the batch by itself).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "common/dos_name.h"
#include "tests/programs/examples.h"
#include "tests/programs/run_program.h"
#include "tests/runner/support/kcrun_process.h"
#include "tests/support/test_files.h"

extern char** environ;

namespace programs {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr auto markerTimeout = std::chrono::seconds(120);

std::optional<std::string> findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string list = path;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string candidate = list.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// A file DOSBox wrote, whatever case it gave the name.
std::string dosFile(const fs::path& directory, const std::string& name) {
  auto path = common::resolveExistingPath(directory.string() + "/" + name);
  return path ? kolcantest::readWholeFile(*path) : std::string();
}

struct DosboxProgram {
  std::string source;
  const char* name;   // of the .COM and of its .IN and .OUT files
  const char* input;  // nullptr: the program reads nothing
};

// Every path of the open's handle step, with AL shown after each statement:
// DOS gives n itself (5), DOS gives 6 for n = 9 and 6 is closed again, so the
// next file gets 6; a failed open leaves the DOS error (2). Then the file is
// written through handle 9.
const std::string handleProgram = kctest::source({
    "OTWORZ #5,A.TXT",
    "PISZ8",
    "PISZ",
    "OTWORZ #9,A.TXT",
    "PISZ8",
    "PISZ",
    "TWORZPLIK B.TXT",
    "PISZ8",
    "PISZ",
    "OTWORZ #12,BRAK.TXT",
    "PISZ8",
    "PISZ",
    "PISZ #9,xyz",
    "ZAMKNIJ #9",
    "ZAMKNIJ #5",
    "KONIEC",
});
const std::string handleOutput = "005\r\n009\r\n006\r\n002\r\n";

std::string copiedText() {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Wiersz " + std::to_string(i) + " pliku, ktory DOS ma skopiowac\r\n";
  return text;
}

std::vector<DosboxProgram> dosboxPrograms() {
  return {
      {exampleSource("hello.kci"), "HELLO", nullptr},
      {exampleSource("licz.kci"), "LICZ", nullptr},
      {exampleSource("kopiuj.kci"), "KOPIUJ", nullptr},
      // Enough keys for any secret: DOSBox hangs when redirected input runs out.
      {exampleSource("zgadnij.kci"), "ZGADNIJ", zgadnijInput.c_str()},
      {exampleSource("ekran.kci"), "EKRAN", "x"},
      {handleProgram, "HANDLES", nullptr},
  };
}

// Runs DOSBox on the directory as drive C: until the marker file appears.
// Returns false when it did not appear in time; DOSBox is stopped either way.
bool runDosbox(const std::string& dosbox, const fs::path& directory, const std::string& batch) {
  const fs::path home = directory / "home";
  fs::create_directories(home);
  std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + home.string()};
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
        entry.rfind("HOME=", 0) != 0)
      environment.push_back(entry);
  }
  std::vector<std::string> args = {dosbox, "-c", "mount c \"" + directory.string() + "\"", "-c", "c:", "-c", batch};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = (directory / "dosbox.log").string();
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  int failed = posix_spawn(&child, dosbox.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;

  const auto deadline = std::chrono::steady_clock::now() + markerTimeout;
  bool marked = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!dosFile(directory, "MARKER.TXT").empty()) {
      marked = true;
      break;
    }
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {  // ended by itself
      child = 0;
      marked = !dosFile(directory, "MARKER.TXT").empty();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (child != 0) {
    kill(child, SIGKILL);  // DOSBox ignores SIGTERM
    waitpid(child, nullptr, 0);
  }
  return marked;
}

// The programs as .COM files with their input files, and the files they read.
void writeExampleDirectory(const fs::path& dir) {
  for (const auto& program : dosboxPrograms()) {
    auto compiled = kctest::compileSource(program.source);
    ASSERT_EQ(compiled.exitCode, 0) << program.name << ": " << compiled.printed;
    const std::string name = program.name;
    kolcantest::writeWholeFile(dir / (name + ".COM"), std::string(compiled.com.begin(), compiled.com.end()));
    if (program.input) kolcantest::writeWholeFile(dir / (name + ".IN"), program.input);
  }
  kolcantest::writeWholeFile(dir / "ZRODLO.TXT", copiedText());
  kolcantest::writeWholeFile(dir / "A.TXT", "abcdef");
}

TEST(Dosbox, TheExamplesRunUnderARealDos) {
  auto dosbox = findOnPath("dosbox");
  if (!dosbox) GTEST_SKIP() << "dosbox is not installed";

  kolcantest::TempDirectory directory("kolcan-dosbox");
  const fs::path& dir = directory.path();
  writeExampleDirectory(dir);
  std::string batch;
  for (const auto& program : dosboxPrograms()) {
    const std::string name = program.name;
    std::string line = name + ".COM";
    if (program.input) line += " < " + name + ".IN";
    batch += line + " > " + name + ".OUT\r\n";
  }
  batch += "ECHO done > MARKER.TXT\r\nEXIT\r\n";
  kolcantest::writeWholeFile(dir / "RUN.BAT", batch);
  const std::string source = copiedText();

  ASSERT_TRUE(runDosbox(*dosbox, dir, "RUN.BAT")) << kolcantest::readWholeFile(dir / "dosbox.log");

  EXPECT_EQ(dosFile(dir, "HELLO.OUT"), expectedHelloOutput);
  EXPECT_EQ(dosFile(dir, "LICZ.OUT"), expectedLiczOutput);
  EXPECT_EQ(dosFile(dir, "KOPIUJ.OUT"), expectedKopiujOutput);
  EXPECT_EQ(dosFile(dir, "KOPIA.TXT"), source);
  EXPECT_EQ(dosFile(dir, "EKRAN.OUT"), expectedEkranOutput);
  EXPECT_EQ(dosFile(dir, "HANDLES.OUT"), handleOutput);
  EXPECT_EQ(dosFile(dir, "A.TXT"), "xyzdef");
  // The secret comes from the clock: the number of tries tells it.
  const std::string zgadnij = dosFile(dir, "ZGADNIJ.OUT");
  const size_t tries = zgadnij.rfind("b: 0");
  ASSERT_NE(tries, std::string::npos) << zgadnij;
  const int secret = std::stoi(zgadnij.substr(tries + 3, 3)) - 1;
  EXPECT_EQ(zgadnij, expectedZgadnijOutput(secret, false));
}

// kcrun on the same files gives the bytes DOSBox gives (the guessing game's
// secret fixed by the tick count: ADh XOR AAh = 7; the mouse demo, which
// waits for a click no pipe sends, stopped by an instruction limit).
TEST(Kcrun, TheExamplesRunAsUnderARealDos) {
  kolcantest::TempDirectory directory("kolcan-kcrun");
  const fs::path& dir = directory.path();
  writeExampleDirectory(dir);
  auto run = [&](const std::vector<std::string>& args, const char* name) {
    std::string in = kolcantest::readWholeFile(dir / (std::string(name) + ".IN"));
    return runnertest::runKcrun(args, in, dir);
  };
  EXPECT_EQ(run({"HELLO.COM"}, "HELLO").out, expectedHelloOutput);
  EXPECT_EQ(run({"LICZ.COM"}, "LICZ").out, expectedLiczOutput);
  EXPECT_EQ(run({"KOPIUJ.COM"}, "KOPIUJ").out, expectedKopiujOutput);
  EXPECT_EQ(dosFile(dir, "KOPIA.TXT"), copiedText());
  EXPECT_EQ(run({"EKRAN.COM"}, "EKRAN").out, expectedEkranOutput);
  EXPECT_EQ(run({"HANDLES.COM"}, "HANDLES").out, handleOutput);
  EXPECT_EQ(dosFile(dir, "A.TXT"), "xyzdef");
  EXPECT_EQ(run({"--ticks", "173", "ZGADNIJ.COM"}, "ZGADNIJ").out, expectedZgadnijOutput(7, false));
  auto mouseDemo = kctest::compileSource(exampleSource("mysz.kci"));
  kolcantest::writeWholeFile(dir / "MYSZ.COM", std::string(mouseDemo.com.begin(), mouseDemo.com.end()));
  auto mysz = runnertest::runKcrun({"--max-instructions", "100000", "MYSZ.COM"}, "", dir);
  EXPECT_EQ(mysz.exitCode, 255);
  EXPECT_EQ(mysz.out, "Kliknij lewym przyciskiem myszy...\r\n");
}

// The same program in our DOS machine gives what DOSBox gave.
TEST(Dosbox, TheHandleStepRunsAlikeInTheDosMachine) {
  runnertest::DosMachine machine;
  kolcantest::writeWholeFile(machine.directory() / "A.TXT", "abcdef");
  auto program = compileAndRun(machine, handleProgram);
  expectCleanExit(program);
  EXPECT_EQ(program.run.output, handleOutput);
  EXPECT_EQ(kolcantest::readWholeFile(machine.directory() / "A.TXT"), "xyzdef");
}

}  // namespace
}  // namespace programs
