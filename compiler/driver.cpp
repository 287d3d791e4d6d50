#include "compiler/driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "common/console_line.h"
#include "common/dos_name.h"
#include "compiler/code_sink.h"
#include "compiler/config.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/dispatcher.h"
#include "compiler/errors.h"
#include "compiler/file_names.h"
#include "compiler/listing.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

void printLine(const std::string& line) {
  std::FILE* out = state().console;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

// Clears the terminal and homes the cursor; nothing when output is not a terminal.
void clearScreen() {
  std::FILE* out = state().console;
  if (isatty(fileno(out))) std::fputs("\x1b[2J\x1b[H", out);
}

// The source as typed, or the answer to the prompt; empty means "stop".
std::string obtainSourceName(const std::vector<std::string>& args, std::FILE* in) {
  std::string name;
  if (!args.empty()) {
    name = args[0];
  } else {
    std::fputs("Podaj nazwe pliku do kompilacji: ", state().console);
    std::fflush(state().console);
    common::readConsoleLine(in, name);
    clearScreen();
  }
  if (name.size() > longestText) name.resize(longestText);
  return name;
}

// Opens the main source from its start as the first file of the pass's chain.
void openMainSource() {
  CompileState& s = state();
  s.includeChain.clear();
  s.diagnostics.startPass();
  s.statementWarnings = 0;  // a cut KC.CFG line is no statement's
  SourceFile::OpenStatus status;
  auto file = SourceFile::openByName(s.sourceName, status);
  if (status == SourceFile::OpenStatus::Missing)
    stopCompilation(exitSourceNotFound, "Nie znalazlem pliku " + s.sourceName, SourcePoint{s.sourceName});
  if (!file) {
    s.currentWord = s.sourceName;
    raiseErrorAt(errReadFailed, SourcePoint{common::resolveExistingPath(s.sourceName).value_or(s.sourceName)});
  }
  s.mainSourcePath = file->hostPath();
  bindSource(std::move(file));
}

// What the emitting pass gave its sink, as the .COM of an in-memory compile.
void keepComInMemory() {
  CompileState& s = state();
  const CodeSink::Kept kept = s.outputHolder->takeKept();
  s.comInMemory->emplace(kept.bytes.get(), kept.bytes.get() + kept.size);
}

// Lets go of the source and closes the output; false when closing it failed.
bool releasePassFiles() {
  CompileState& s = state();
  s.source = nullptr;
  s.sourceHolder.reset();
  if (s.comInMemory && s.emitting() && s.outputHolder) [[unlikely]]
    keepComInMemory();
  const bool closed = !s.outputHolder || s.outputHolder->close();
  s.output = nullptr;
  s.outputHolder.reset();
  return closed;
}

void runPass(Pass pass, std::unique_ptr<CodeSink> sink) {
  CompileState& s = state();
  s.pass = pass;
  s.outputHolder = std::move(sink);
  s.output = s.outputHolder.get();
  openMainSource();
  s.replay.startPass(pass == Pass::Sizing, endsWordHere(s.currentChar));
  compileStatements();
  endOfPass();
  if (s.sizing()) s.diagnostics.closeWarnings();
  if (!releasePassFiles()) stopCompilation(exitDiskError, diskErrorMessage);
}

// The .COM may not replace the source or a file it includes.
void refuseOutputThatIsSource(const OutputName& output) {
  CompileState& s = state();
  struct stat st;
  if (::stat(output.hostPath.c_str(), &st) != 0) return;
  if (s.sourcesRead.count({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}) == 0) return;
  s.currentWord = output.shown;
  raiseErrorAt(errOutputIsSource, SourcePoint{output.hostPath});
}

std::unique_ptr<CodeSink> createOutput(const OutputName& output) {
  refuseOutputThatIsSource(output);
  state().outputPath = output.hostPath;
  auto sink = state().comInMemory ? CodeSink::keeping() : CodeSink::createFile(output.hostPath);
  if (!sink) stopCompilation(exitDiskError, diskErrorMessage);
  return sink;
}

void printSummary() {
  CompileState& s = state();
  const uint16_t placedData = static_cast<uint16_t>(s.dataPointer - s.codeCounter - 256);
  printLine("Dlugosc programu: " + std::to_string(s.codeCounter) + " bajtow");
  printLine("Dlugosc danych:   " + std::to_string(placedData) + " bajtow");
}

// Both passes, with the output name printed between them.
void compileSource() {
  CompileState& s = state();
  s.outputName = "NUL";
  runPass(Pass::Sizing, CodeSink::keeping());

  const OutputName output = makeOutputName(s.sourceName);
  s.outputName = output.shown;
  printLine("Kompilacja pliku " + s.sourceName + " do pliku " + s.outputName);
  runPass(Pass::Emitting, createOutput(output));
  printSummary();
}

int compileProgram(const std::vector<std::string>& args, std::FILE* in) {
  CompileState& s = state();
  clearScreen();
  printLine("Kompilator jezyka Kolcan 4");
  printLine("");
  s.sourceName = obtainSourceName(args, in);
  if (s.sourceName.empty()) return 0;
  if (s.sourceName == "*") {
    listSources();
    return 0;
  }
  readConfig();
  // The whole name, not the shown one: a long path keeps its extension.
  if (splitFileName(s.sourceName).extension.empty()) s.sourceName += ".KCI";
  compileSource();
  return 0;
}

// The error line on standard output, then its diagnostic, after any warning
// of the statement it stopped.
int reportStop(const CompileStop& stop) {
  CompileState& s = state();
  if (s.statementWarnings) reportStatementWarnings();
  printLine(stop.line);
  s.diagnostics.reportError(stop.exitCode, stop.line.substr(stop.messageStart), stop.where);
  return stop.exitCode;
}

// What every run does at its end, however it ended. After an error what
// the emitting pass wrote stays in the .COM; nothing that happens while
// closing changes the outcome.
int finishRun(const DriverIo& io, int exitCode) {
  releasePassFiles();
  std::fflush(io.out);
  if (io.counts) *io.counts = state().readerCounts;
  if (io.onEnd) io.onEnd(state(), exitCode);
  return exitCode;
}

#ifdef KOLCAN_NO_UNWIND
const DriverIo* runningIo = nullptr;

// The catch below, for a build that cannot unwind to it: the run's report
// is finished where the stop was raised, and the process ends after it.
void finishStoppedRun(const CompileStop& stop) { finishRun(*runningIo, reportStop(stop)); }

int compileReportingStops(const std::vector<std::string>& args, const DriverIo& io) {
  runningIo = &io;
  setStopHandler(finishStoppedRun);
  const int exitCode = compileProgram(args, io.in);
  setStopHandler(nullptr);
  return exitCode;
}

[[noreturn]] void refuse(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::abort();
}
#else
int compileReportingStops(const std::vector<std::string>& args, const DriverIo& io) {
  try {
    return compileProgram(args, io.in);
  } catch (const CompileStop& stop) {
    return reportStop(stop);
  } catch (const std::bad_alloc&) {
    const CompileState& s = state();
    const std::string& file = s.mainSourcePath.empty() ? s.sourceName : s.mainSourcePath;
    return reportStop(errorStop(errOutOfMemory, SourcePoint{file}));
  }
}

[[noreturn]] void refuse(const char* why) { throw std::invalid_argument(why); }
#endif

}  // namespace

int runCompiler(const std::vector<std::string>& args, const DriverIo& io) {
  if (io.onStatement && io.reader == Reader::quick) refuse("kc: a statement observer needs the general reader");
  CompileState st;
  StateBinding binding(st);
  st.console = io.out;
  st.diagnostics.setStreams(io.diagnostics, io.out);
  st.reader = io.reader;
  st.onStatement = io.onStatement;
  st.comInMemory = io.comInMemory;
  st.nameUses = io.nameUses;
  st.documents = io.documents;
  st.diagnostics.keepRecords(io.diagnosticRecords);
  return finishRun(io, compileReportingStops(args, io));
}

}  // namespace kc
