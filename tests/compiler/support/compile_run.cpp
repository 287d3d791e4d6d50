/*
 * Runs the compiler inside the test process and gathers what it printed, returned and left on
 * disk. compileInDir does one run in a directory of its own; compileBothWays calls it twice, with
 * and without observation, and the helpers for single sources build on that. The statements
 * recorded by the observed run are what expectPassesAgree later compares. StatementSession goes
 * around the driver and sets up a compile state for calling readers and handlers directly. A run
 * changes the current directory of the whole process, so two runs must not overlap in threads.
 */
#include "tests/compiler/support/compile_run.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "common/split_text.h"
#include "compiler/code_sink.h"
#include "compiler/driver.h"
#include "compiler/errors.h"
#include "compiler/source_file.h"
#include "tests/support/test_files.h"

namespace kctest {

namespace fs = std::filesystem;

namespace {

// A fresh directory that is the current one while the object lives.
class EnteredTempDirectory {
public:
  // The old directory is noted before the change, as it could not be found afterwards.
  EnteredTempDirectory() : previous_(fs::current_path()) { fs::current_path(directory_.path()); }
  // Leaves the directory before the member directory_ is destroyed, since a destructor's body runs
  // ahead of those of its members. The error code form is used because an exception leaving a
  // destructor would end the process.
  ~EnteredTempDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  EnteredTempDirectory(const EnteredTempDirectory&) = delete;
  EnteredTempDirectory& operator=(const EnteredTempDirectory&) = delete;

private:
  kolcantest::TempDirectory directory_{"kc-test"};
  fs::path previous_;
};

using kolcantest::readWholeFile;
using kolcantest::writeWholeFile;

// A last line without its newline counts; the empty piece after a final newline does not.
std::vector<std::string> splitLines(const std::string& text) {
  // Needs at least one piece from splitAt, even for an empty text, because back() is called at
  // once. Just one empty piece is dropped, so "a\n\n" keeps its blank line and gives "a" and "".
  std::vector<std::string> lines = common::splitAt(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// The text a FILE* wrote, through a temporary file (works with any libc).
class CapturedStream {
public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  std::FILE* get() { return file_; }
  // The rewind lets the stream turn from writing to reading and makes a second call return the
  // whole text again. Pieces are appended by length, so zero bytes survive.
  std::string text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    return text;
  }

private:
  std::FILE* file_;
};

}  // namespace

// GoogleTest takes only letters, digits and underscores in parameter names. Each other byte
// becomes one underscore, so descriptions that differ just in punctuation get the same name. The
// cast matters because isalnum is undefined for negative char values.
std::string caseName(const std::string& description) {
  std::string name;
  for (char c : description) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// White space must separate the pairs: "E902" would be read as one number and cut to 02. A word
// that doesn't start as a hexadecimal number makes stoul throw.
Bytes hexBytes(const std::string& text) {
  Bytes bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

std::string source(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

CompileResult compileInDir(const std::map<std::string, std::string>& files, const std::vector<std::string>& args,
                           const std::string& stdinText, const std::string& comName,
                           const std::function<void()>& prepare, bool observe, bool diagnose) {
  // Must come before the files are written, since their names are relative. Being declared first,
  // it is also destroyed last, after the streams are closed.
  EnteredTempDirectory directory;
  for (const auto& [name, bytes] : files) writeWholeFile(name, bytes);
  if (prepare) prepare();

  CapturedStream in, out, err;
  std::fwrite(stdinText.data(), 1, stdinText.size(), in.get());
  // Without this kc would start reading at the end of what was just written.
  std::rewind(in.get());

  CompileResult result;
  kc::DriverIo io;
  io.in = in.get();
  io.out = out.get();
  if (diagnose) io.diagnostics = err.get();
  io.counts = &result.counts;
  io.reader = observe ? kc::Reader::general : kc::Reader::quick;
  // The callback holds a reference to result, which therefore has to be declared before the run
  // and outlive it.
  if (observe) io.onStatement = [&result](const kc::StatementRecord& record) { result.statements.push_back(record); };
  result.exitCode = kc::runCompiler(args, io);
  result.printed = out.text();
  if (diagnose) result.diagnostics = err.text();
  result.lines = splitLines(result.printed);

  // The given files are collected along with what kc wrote, under names relative to the directory.
  // is_regular_file follows links, so links need the second test to be left out.
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    if (entry.is_regular_file() && !entry.is_symlink())
      result.filesAfter[entry.path().lexically_relative(".").string()] = readWholeFile(entry.path());
  }
  if (!comName.empty() && fs::is_regular_file(comName)) {
    result.comWritten = true;
    std::string bytes = readWholeFile(comName);
    result.com.assign(bytes.begin(), bytes.end());
  }
  return result;
}

// The observed result is returned because it alone holds the statement records.
CompileResult compileBothWays(const std::map<std::string, std::string>& files) {
  CompileResult observed = compileInDir(files, {"T"}, "", "T.COM");
  // The general reader, observed, and the quick readers with the replay:
  // both must end alike.
  const CompileResult alone = compileInDir(files, {"T"}, "", "T.COM", {}, false);
  EXPECT_EQ(alone.exitCode, observed.exitCode);
  EXPECT_EQ(alone.printed, observed.printed);
  EXPECT_EQ(alone.filesAfter, observed.filesAfter);
  return observed;
}

CompileResult compileSource(const std::string& text) { return compileBothWays({{"T.KCI", text}}); }

// EXPECT is used since ASSERT returns without a value and can't stand in a function that returns
// one. After a failure the caller therefore still gets bytes, possibly none or part of a program.
Bytes compileToBytes(const std::string& text) {
  CompileResult result = compileSource(text);
  EXPECT_EQ(result.exitCode, 0) << result.printed;
  return result.com;
}

void expectPassesAgree(const std::string& text) { expectPassesAgree(compileSource(text)); }

// The result must come from an observed run; otherwise both lists are empty and nothing is
// compared. A failed ASSERT leaves this function but not its caller.
void expectPassesAgree(const CompileResult& result) {
  ASSERT_EQ(result.exitCode, 0) << result.printed;
  std::vector<kc::StatementRecord> sizing, emitting;
  for (const auto& record : result.statements) (record.pass == kc::Pass::Sizing ? sizing : emitting).push_back(record);
  ASSERT_EQ(sizing.size(), emitting.size());
  for (size_t i = 0; i < sizing.size(); ++i) {
    const auto& a = sizing[i];
    const auto& b = emitting[i];
    SCOPED_TRACE("statement " + std::to_string(i + 1) + ": " + a.word);
    ASSERT_EQ(a.word, b.word);
    // The cast takes the difference modulo 65536, so a counter going from FFFEh to 0003h still
    // gives a length of 5.
    const uint16_t sizedLength = static_cast<uint16_t>(a.codeAfter - a.codeBefore);
    EXPECT_EQ(sizedLength, static_cast<uint16_t>(b.codeAfter - b.codeBefore));
    EXPECT_EQ(a.bytesAfter - a.bytesBefore, sizedLength) << "sizing pass wrote other than it counted";
    EXPECT_EQ(b.bytesAfter - b.bytesBefore, sizedLength) << "emitting pass wrote other than it counted";
    EXPECT_EQ(b.codeBefore, a.codeBefore) << "statement starts elsewhere in the emitting pass";
    if (b.labelAddress) {
      EXPECT_EQ(*b.labelAddress, b.codeBefore) << "label is not where the sizing pass recorded it";
    }
  }
}

}  // namespace kctest

namespace kctest {

// mkstemp writes the name it chose over the X's in path_, and the file is then opened again by
// that name. The source and the sink are each owned by a holder, with a plain pointer beside it
// for the code under test. The emitting pass also needs a place for data: with no code ahead of
// it, that starts at 100h over an image of zeros.
StatementSession::StatementSession(const std::string& text, kc::Pass pass, size_t dataRoom) : binding_(state_) {
  path_ = (fs::temp_directory_path() / "kc-session-XXXXXX").string();
  int fd = mkstemp(path_.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  close(fd);
  writeWholeFile(path_, text);
  kc::SourceFile::OpenStatus status;
  state_.sourceHolder = kc::SourceFile::open(path_, "T.KCI", status);
  state_.source = state_.sourceHolder.get();
  state_.outputHolder = kc::CodeSink::keeping();
  state_.output = state_.outputHolder.get();
  state_.pass = pass;
  state_.console = stdout;
  if (pass == kc::Pass::Emitting) {
    state_.dataBase = state_.dataPointer = 0x100;
    state_.dataImage.assign(dataRoom, 0);
  }
}

// The plain pointer is cleared before its owner goes, and the source is released before its file
// is removed.
StatementSession::~StatementSession() {
  state_.source = nullptr;
  state_.sourceHolder.reset();
  std::error_code ignored;
  fs::remove(path_, ignored);
}

// Other exceptions pass through to the test. The state is not reset, so a later call goes on from
// where this step left it.
std::pair<int, std::string> StatementSession::run(const std::function<void()>& step) {
  try {
    step();
  } catch (const kc::CompileStop& stop) {
    return {stop.exitCode, stop.line};
  }
  return {0, ""};
}

void expectCompilesTo(const BytesCase& row) {
  auto result = compileSource(row.text);
  ASSERT_EQ(result.exitCode, 0) << row.what << "\n" << result.printed;
  EXPECT_EQ(result.com, hexBytes(row.bytes)) << row.what;
}

}  // namespace kctest
