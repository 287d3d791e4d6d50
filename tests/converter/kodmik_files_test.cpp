// What the program does to the files: the converted bytes, and the named
// output replaced whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "converter/code_pages.h"
#include "converter/translation.h"
#include "kodmik_run.h"
#include "tests/support/immutable_flag.h"

namespace kodmik {
namespace {

namespace fs = std::filesystem;

std::string lettersOf(const PageLetters& table) { return std::string(table.begin(), table.end()); }

std::string allBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

struct ConversionCase {
  const char* what;
  std::string inputPage, outputPage;
  std::string input, expected;
};

const ConversionCase conversionCases[] = {
    {"Mazowia to plain letters", "1", "0", "<" + lettersOf(mazowiaLetters) + "\x1A>\r\n",
     "<acelnoszzACELNOSZZ\x1A>\r\n"},
    {"a-ogonek in Latin II", "2", "3", "\xA5", "\xB9"},
    {"the same byte is N-acute in Mazowia", "1", "3", "\xA5", "\xD1"},
    {"bytes that are no letter of the input page pass unchanged", "4", "1", "\x86\xB1\xA4", "\x86\x86\xA4"},
    {"equal pages copy", "3", "3", allBytes(), allBytes()},
    {"empty input", "1", "2", "", ""},
};

TEST(KodmikFiles, ConvertsTheLettersAndCopiesEverythingElse) {
  for (const ConversionCase& c : conversionCases) {
    KodmikDir dir;
    dir.write("a.txt", c.input);
    RunResult r = dir.run({"a.txt", c.inputPage, "b.txt", c.outputPage});
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(dir.read("b.txt"), c.expected) << c.what;
  }
}

TEST(KodmikFiles, LargeFileConvertsAcrossBlocks) {
  std::mt19937 random(42);
  std::string input(3 * 1024 * 1024 + 777, '\0');
  for (char& c : input) c = static_cast<char>(random());
  TranslationTable table = buildTranslationTable(mazowiaLetters, isoLatin2Letters);
  std::string expected = input;
  for (char& c : expected) c = static_cast<char>(table[static_cast<uint8_t>(c)]);

  KodmikDir dir;
  dir.write("a.txt", input);
  EXPECT_EQ(dir.run({"a.txt", "1", "b.txt", "4"}).exitCode, 0);
  EXPECT_TRUE(dir.read("b.txt") == expected);
}

TEST(KodmikFiles, ConvertsInPlace) {
  KodmikDir dir;
  dir.write("a.txt", "\xA5 \x97");
  EXPECT_EQ(dir.run({"a.txt", "2", "a.txt", "3"}).exitCode, 0);
  EXPECT_EQ(dir.read("a.txt"), "\xB9 \x8C");
  EXPECT_EQ(dir.entries(), std::set<std::string>{"a.txt"});
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(KodmikFiles, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask) {
  KodmikDir dir;
  dir.write("a.txt", "x");
  dir.write("b.txt", "OLD");
  chmod(dir.path("b.txt").c_str(), 0640);
  EXPECT_EQ(dir.run({"a.txt", "1", "b.txt", "2"}).exitCode, 0);
  EXPECT_EQ(dir.read("b.txt"), "x");
  EXPECT_EQ(modeOf(dir.path("b.txt")), 0640u);

  RunOptions options;
  options.umask = 027;
  EXPECT_EQ(dir.run({"a.txt", "1", "c.txt", "2"}, options).exitCode, 0);
  EXPECT_EQ(modeOf(dir.path("c.txt")), 0640u);
  options.umask = 0;
  EXPECT_EQ(dir.run({"a.txt", "1", "d.txt", "2"}, options).exitCode, 0);
  EXPECT_EQ(modeOf(dir.path("d.txt")), 0666u);
}

TEST(KodmikFiles, SymbolicLinkAsOutputReplacesItsTarget) {
  KodmikDir dir;
  dir.write("a.txt", "\xA5");
  fs::create_directory(dir.path("real"));
  dir.write("real/target.txt", "OLD");
  fs::create_symlink("real/target.txt", dir.path("link.txt"));
  fs::create_symlink("link.txt", dir.path("link2.txt"));
  EXPECT_EQ(dir.run({"a.txt", "2", "link2.txt", "3"}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(dir.path("link.txt")));
  EXPECT_TRUE(fs::is_symlink(dir.path("link2.txt")));
  EXPECT_EQ(dir.read("real/target.txt"), "\xB9");
  EXPECT_EQ(dir.entries("real"), std::set<std::string>{"target.txt"});

  // A dangling link gets its target created.
  fs::create_symlink("real/new.txt", dir.path("dangling.txt"));
  EXPECT_EQ(dir.run({"a.txt", "2", "dangling.txt", "3"}).exitCode, 0);
  EXPECT_EQ(dir.read("real/new.txt"), "\xB9");

  // A loop of links cannot be written.
  fs::create_symlink("loop2", dir.path("loop1"));
  fs::create_symlink("loop1", dir.path("loop2"));
  EXPECT_EQ(dir.run({"a.txt", "2", "loop1", "3"}).exitCode, 2);
}

TEST(KodmikFiles, NamesResolveAsOnDos) {
  KodmikDir dir;
  dir.write("a.txt", "\xA5");
  dir.write("b.txt", "OLD");
  fs::create_directory(dir.path("sub"));
  EXPECT_EQ(dir.run({"A.TXT", "2", "SUB\\Out.txt", "3"}).exitCode, 0);
  EXPECT_EQ(dir.read("sub/Out.txt"), "\xB9");
  // The output's own name is created as written, never over a file that differs in case.
  EXPECT_EQ(dir.run({"a.txt", "2", "B.TXT", "3"}).exitCode, 0);
  EXPECT_EQ(dir.read("B.TXT"), "\xB9");
  EXPECT_EQ(dir.read("b.txt"), "OLD");
}

TEST(KodmikFiles, DevicesAreWrittenDirectly) {
  KodmikDir dir;
  dir.write("a.txt", "x");
  EXPECT_EQ(dir.run({"a.txt", "1", "/dev/null", "2"}).exitCode, 0);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"a.txt"});
}

// /dev/stdout, /dev/fd/N: the descriptor as the shell set it up, appending
// included, never a file put in its place.
TEST(KodmikFiles, DescriptorNamesWriteToThatDescriptor) {
  KodmikDir dir;
  dir.write("a.txt", "\xA5");
  RunOptions options;
  options.appendToOutput = "earlier\n";
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    RunResult r = dir.run({"a.txt", "2", name, "3"}, options);
    EXPECT_EQ(r.exitCode, 0) << name;
    EXPECT_EQ(r.output, "earlier\nKodmik 1.0\r\n\xB9") << name;
  }
  EXPECT_EQ(dir.run({"a.txt", "2", "/dev/fd/9", "3"}).exitCode, 2) << "a descriptor that is not open";
}

// The input is read up to the size it had when opened, so an output that
// appends to the input itself ends (with a size limit, in case it would not).
TEST(KodmikFiles, InputAppendedToItselfIsReadOnce) {
  KodmikDir dir;
  RunOptions options;
  options.appendToOutput = "\xA5";
  options.fileSizeLimit = 100000;
  for (const char* output : {"", "/dev/stdout"}) {
    RunResult r = dir.run({"../stdout", "2", output, "3"}, options);
    EXPECT_EQ(r.exitCode, 0) << "output '" << output << "'";
    EXPECT_TRUE(r.output == "\xA5Kodmik 1.0\r\n\xB9") << "output '" << output << "': " << r.output.size() << " bytes";
  }
}

TEST(KodmikFiles, WriteErrorLeavesTheOutputAsItWas) {
  KodmikDir dir;
  dir.write("a.txt", std::string(200000, 'x'));
  dir.write("b.txt", "OLD");
  RunOptions options;
  options.fileSizeLimit = 100000;
  RunResult r = dir.run({"a.txt", "1", "b.txt", "2"}, options);
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.output, "Kodmik 1.0\r\nBlad zapisu pliku b.txt\r\n");
  EXPECT_EQ(dir.read("b.txt"), "OLD");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.txt", "b.txt"}));
}

// kodmik with a FIFO as its input, so the test decides where it stops: at
// the last question (its output open, nothing written yet) or in the copy,
// blocked reading the FIFO after writing part of the output. A hard-linked
// output is written in place.
class FifoRun {
public:
  enum class StopAt { lastQuestion, copy };

  FifoRun(const KodmikDir& dir, bool hardLinked, StopAt at) {
    dir.write("b.txt", old);
    if (hardLinked) fs::create_hard_link(dir.path("b.txt"), dir.path("b-link.txt"));
    EXPECT_EQ(mkfifo(dir.path("in.fifo").c_str(), 0600), 0);
    std::vector<std::string> args{"in.fifo", "1", "b.txt"};
    if (at == StopAt::copy) args.push_back("2");
    pid_ = dir.start(args, inputPipe_);
    fifo_ = open(dir.path("in.fifo").c_str(), O_WRONLY | O_CLOEXEC);
    if (at == StopAt::lastQuestion)
      EXPECT_TRUE(waitUntil([&] { return dir.printed().find("w pliku b.txt?") != std::string::npos; }))
          << "kodmik did not ask for the output page";
    else
      writePart();
  }
  ~FifoRun() {
    endInput();
    close(inputPipe_);
  }
  RunResult end(int sig) {
    if (sig) kill(pid_, sig);
    endInput();
    return KodmikDir::wait(pid_);
  }

  const std::string old = std::string(300000, 'o');

private:
  // Sends part of the input and waits until kodmik has written it, named or not.
  void writePart() {
    const std::string part(100000, 'x');
    ASSERT_EQ(write(fifo_, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    EXPECT_TRUE(waitUntil([&] { return holdsFileStartingWith(pid_, "xxx"); })) << "kodmik wrote nothing";
  }
  void endInput() {
    if (fifo_ >= 0) close(fifo_);
    fifo_ = -1;
  }

  pid_t pid_ = -1;
  int inputPipe_ = -1;
  int fifo_ = -1;
};

using StopAt = FifoRun::StopAt;

// Interrupted with its output open, by the signals a shell or a terminal
// sends (Ctrl-C, Ctrl-\\, kill, hang-up) and by the one nothing can catch.
TEST(KodmikFiles, SignalAtTheLastQuestionLeavesNoTemporary) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
    KodmikDir dir;
    FifoRun run(dir, false, StopAt::lastQuestion);
    EXPECT_EQ(run.end(sig).signal, sig);
    EXPECT_TRUE(dir.read("b.txt") == run.old) << "signal " << sig;
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"b.txt", "in.fifo"})) << "signal " << sig;
  }
}

TEST(KodmikFiles, SignalWhileWritingInPlaceRestoresTheFile) {
  KodmikDir dir;
  FifoRun run(dir, true, StopAt::copy);
  RunResult r = run.end(SIGTERM);
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_TRUE(dir.read("b.txt") == run.old);
  EXPECT_TRUE(dir.read("b-link.txt") == run.old);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"b.txt", "b-link.txt", "in.fifo"}));
}

// kill -9 at each point, replacing by rename and writing in place: no
// temporary is left, and the file is its whole old text, or else (in place)
// the old text is whole in NAME.kodmik-old, which the next run will not
// write over until the user has put it back.
TEST(KodmikFiles, KillLeavesTheOldTextWholeWhereTheUserFindsIt) {
  const std::string copy = "b.txt.kodmik-old";
  for (bool hardLinked : {false, true}) {
    for (StopAt at : {StopAt::lastQuestion, StopAt::copy}) {
      SCOPED_TRACE(std::string(hardLinked ? "in place" : "by rename") +
                   (at == StopAt::copy ? ", in the copy" : ", at the last question"));
      KodmikDir dir;
      FifoRun run(dir, hardLinked, at);
      EXPECT_EQ(run.end(SIGKILL).signal, SIGKILL);
      std::set<std::string> expected{"b.txt", "in.fifo"};
      if (hardLinked) expected.insert({"b-link.txt", copy});
      EXPECT_EQ(dir.entries(), expected);
      if (!hardLinked) {
        EXPECT_TRUE(dir.read("b.txt") == run.old);
        continue;
      }
      EXPECT_TRUE(dir.read(copy) == run.old);
      EXPECT_EQ(fs::hard_link_count(dir.path(copy)), 1u) << "the copy is another name of the file";
      std::string left = dir.read("b.txt");
      EXPECT_TRUE(at == StopAt::copy ? left.substr(0, 3) == "xxx" : left == run.old) << "not stopped where meant";

      dir.write("a.txt", "\xA5");
      RunResult refused = dir.run({"a.txt", "2", "b.txt", "3"});
      EXPECT_EQ(refused.exitCode, 6);
      EXPECT_EQ(refused.output, "Kodmik 1.0\r\nNajpierw przywroc lub usun kopie " + copy + "\r\n");
      EXPECT_TRUE(dir.read("b.txt") == left);
      EXPECT_TRUE(dir.read(copy) == run.old);

      // As the manual says: cp b.txt.kodmik-old b.txt, then remove the copy.
      dir.write("b.txt", dir.read(copy));
      fs::remove(dir.path(copy));
      EXPECT_EQ(dir.run({"a.txt", "2", "b.txt", "3"}).exitCode, 0);
      EXPECT_EQ(dir.read("b-link.txt"), "\xB9");
      EXPECT_FALSE(fs::exists(dir.path(copy)));
    }
  }
}

// The file turns immutable halfway: neither the rest nor the old bytes can
// be written, so the copy of the old text stays and standard error names it.
TEST(KodmikFiles, AFileThatCannotBeRestoredLeavesItsCopyNamed) {
  KodmikDir dir;
  FifoRun run(dir, true, StopAt::copy);
  if (!kolcantest::setImmutable(dir.path("b.txt"), true)) {
    run.end(SIGTERM);
    GTEST_SKIP() << "needs root and a file system with the immutable flag";
  }
  RunResult r = run.end(0);
  kolcantest::setImmutable(dir.path("b.txt"), false);
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"b.txt", "b-link.txt", "b.txt.kodmik-old", "in.fifo"}));
  EXPECT_TRUE(dir.read("b.txt.kodmik-old") == run.old);
  EXPECT_EQ(dir.errorText(), "Stara tresc pliku zostala w b.txt.kodmik-old\n");
}

}  // namespace
}  // namespace kodmik
