// Whole kc runs in-process for tests: the driver compiles in a fresh
// temporary directory holding the given files, and the result carries the
// exit code, everything printed and the .COM bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compiler/compile_state.h"

namespace kctest {

using Bytes = std::vector<uint8_t>;

struct CompileResult {
  int exitCode = -1;
  std::string printed;                            // all kc printed, LF line ends
  std::vector<std::string> lines;                 // printed, cut into lines
  bool comWritten = false;                        // the expected .COM exists after the run
  Bytes com;                                      // its bytes
  std::map<std::string, std::string> filesAfter;  // every regular file left in the directory
  std::vector<kc::StatementRecord> statements;    // both passes, in order
  std::string diagnostics;                        // standard error, when it was asked for
  kc::ReaderCounts counts;                        // the statements each way of reading took

  // The line printed last (the error line after a failed compilation).
  std::string lastLine() const { return lines.empty() ? std::string() : lines.back(); }
};

// A GoogleTest parameter name made of a case's description.
std::string caseName(const std::string& description);

// Bytes written as hexadecimal pairs: hexBytes("E9 02 00").
Bytes hexBytes(const std::string& text);

// Joins lines with CR LF after each, as kc's sources are written:
// source({"NIC", "KONIEC"}) == "NIC\r\nKONIEC\r\n".
std::string source(const std::vector<std::string>& lines);

// Runs kc with args (without the program name) in a fresh temporary
// directory holding files (name -> bytes; names may contain "/"), with
// stdinText as its standard input. comName names the .COM to collect
// (empty: none). prepare, when given, runs in the directory before kc does
// (to make links, take permissions away and the like). With observe, the
// general reader reads and every statement of both passes is recorded;
// without, kc takes its quick readers and replays in the emitting pass what
// the sizing pass noted. With diagnose, kc writes its errors and warnings to
// a standard error of its own.
CompileResult compileInDir(const std::map<std::string, std::string>& files, const std::vector<std::string>& args,
                           const std::string& stdinText = "", const std::string& comName = "",
                           const std::function<void()>& prepare = {}, bool observe = true, bool diagnose = false);

// The files compiled with the argument T, T.COM collected, by the general
// reader and observed, and again by the quick readers, which must print and
// write the same; the observed result.
CompileResult compileBothWays(const std::map<std::string, std::string>& files);

// The usual case: text as T.KCI, compiled both ways.
CompileResult compileSource(const std::string& text);

// The whole .COM a source compiles to (code, then data); a failed
// compilation fails the test.
Bytes compileToBytes(const std::string& text);

// One row of a table of sources and the whole .COM each compiles to.
struct BytesCase {
  const char* what;
  std::string text;
  const char* bytes;  // hexadecimal pairs
};

// Checks with GoogleTest assertions that the row's source compiles to its bytes.
void expectCompilesTo(const BytesCase& row);

// Checks with GoogleTest assertions that the source compiles and that both
// passes agree: the same statements in the same order, each advancing
// codeCounter by the same amount in both passes and writing exactly that
// many bytes, and every label of the emitting pass standing at the offset
// the sizing pass recorded for it. Usable for any statement of the language.
void expectPassesAgree(const std::string& text);
// The same for a source compiled already by compileSource.
void expectPassesAgree(const CompileResult& result);

// A compile state over one source text, for calling readers and handlers
// directly: the text is the source (from its start), code goes to a sink
// that keeps it in memory, and the pass is the one given (emitting: dataBase 100h
// and a data image of dataRoom bytes).
class StatementSession {
public:
  explicit StatementSession(const std::string& text, kc::Pass pass = kc::Pass::Emitting, size_t dataRoom = 1024);
  ~StatementSession();
  StatementSession(const StatementSession&) = delete;
  StatementSession& operator=(const StatementSession&) = delete;

  kc::CompileState& state() { return state_; }

  // Runs step; the exit code and line of a raised error, or 0 and "".
  std::pair<int, std::string> run(const std::function<void()>& step);

private:
  std::string path_;
  kc::CompileState state_;
  kc::StateBinding binding_;
};

}  // namespace kctest
