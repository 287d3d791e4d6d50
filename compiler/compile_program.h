// A kc compile in memory, for the tools built on the compiler: what kc
// prints, its diagnostics, the .COM bytes it would write (nothing is
// written) and, when asked, the program map. Source files are read from the
// texts supplied with the request, and the rest from the host file system as
// kc reads them.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compiler/program_map.h"
#include "compiler/source_documents.h"

namespace kc {

struct CompiledProgram;

// What to compile for. Callers name the members they set, so a way to read
// files other than the host's can join later without changing them.
struct CompileRequest {
  bool wantMap = false;
  SourceDocuments documents;  // texts that stand for files; none: kc's own reading
  // Given the result as the compile ends, before compileInMemory returns. A
  // build without unwinding (KOLCAN_NO_UNWIND) ends the process after a
  // compile that stopped, so there only this hears of such a compile.
  std::function<void(const CompiledProgram&)> onFinished;
};

struct CompiledProgram {
  int exitCode = 0;
  std::string printed;                      // kc's standard output, LF line ends
  std::vector<std::string> diagnostics;     // its standard-error lines
  std::vector<DiagnosticRecord> records;    // the same diagnostics, each warning even past kc's cap
  std::vector<std::string> sourcesRead;     // host paths of the sources, the main one first, in the order read
  std::optional<std::vector<uint8_t>> com;  // what kc would leave in the .COM; none when it would make none
  std::optional<ProgramMap> map;            // asked for, and the compile succeeded
};

// Compiles sourcePath as `kc sourcePath` would: with the general reader
// when a map is wanted, else with kc's own quick readers.
CompiledProgram compileInMemory(const std::string& sourcePath, const CompileRequest& request = {});

}  // namespace kc
