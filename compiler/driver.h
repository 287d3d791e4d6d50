// The whole kc run: banner, name, listing, configuration, both passes and
// the summary. Runs in-process; returns the exit code.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "compiler/compile_state.h"

namespace kc {

struct DriverIo {
  std::FILE* in = stdin;             // the prompt's answer
  std::FILE* out = stdout;           // everything kc prints
  std::FILE* diagnostics = nullptr;  // errors and warnings for editors (kc: stderr)
  Reader reader = Reader::quick;
  // Given every statement of both passes, so only with the general reader:
  // the quick one takes whole lines and runs of statements at once and the
  // replay skips them, so an observer would see a part of each pass that
  // does not pair up with the other, and reporting each statement would
  // cost the quick paths what they save. runCompiler refuses the pair.
  std::function<void(const StatementRecord&)> onStatement;
  ReaderCounts* counts = nullptr;  // when given, filled in at the end however the run ended
  // For an in-memory compile (compiler/compile_program.h): the .COM kept
  // here instead of written (nullopt when kc would write none), the names
  // found in use (whole only with the general reader, which compiles every
  // statement), and the state as the run left it.
  std::optional<std::vector<uint8_t>>* comInMemory = nullptr;
  std::vector<NameUse>* nameUses = nullptr;
  const SourceDocuments* documents = nullptr;  // texts that stand for files (compiler/source_documents.h)
  std::vector<DiagnosticRecord>* diagnosticRecords = nullptr;  // each diagnostic, also past the cap
  std::function<void(const CompileState&, int exitCode)> onEnd;
};

// args: the command line without the program name (only the first counts).
// Throws std::invalid_argument for an observer with the quick reader.
int runCompiler(const std::vector<std::string>& args, const DriverIo& io);

}  // namespace kc
