/*
 * Finds a source and compiles it in memory into what the debugger starts with: the program's bytes
 * and table, or the place and text of the error. loadProgram expects the path that findSource
 * resolved. A failed compile still gives a table that names the source, so there is a file to show
 * either way.
 */
#include "kcdbg/loaded_program.h"

#include "common/dos_name.h"
#include "compiler/file_names.h"
#include "kcdbg/program_table_of_map.h"

namespace kcdbg {

namespace {

// kc's last printed line that says something: the error's own text.
std::string lastPrintedLine(const std::string& printed) {
  // Line ends at the very end are skipped first: "a\r\nb\r\n" gives "b", and text of nothing but
  // line ends gives an empty string.
  size_t end = printed.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const size_t found = printed.rfind('\n', end);
  const size_t begin = found == std::string::npos ? 0 : found + 1;
  return printed.substr(begin, end + 1 - begin);
}

}  // namespace

std::optional<std::string> findSource(const std::string& name) {
  std::string path = name;
  if (kc::splitFileName(path).extension.empty()) path += ".KCI";
  return common::resolveExistingPath(path);
}

LoadedProgram loadProgram(const std::string& source) {
  kc::CompileRequest request;
  request.wantMap = true;
  kc::CompiledProgram compiled = kc::compileInMemory(source, request);
  LoadedProgram loaded{source, {}, {}, std::nullopt};
  // Exit code 0 is not enough: without both the bytes and the map the result counts as an error.
  if (compiled.exitCode == 0 && compiled.com && compiled.map) {
    loaded.com = std::move(*compiled.com);
    loaded.table = programTableOf(*compiled.map);
    // A source without statements still has its window.
    if (loaded.table.files.empty()) loaded.table.files = {source};
    return loaded;
  }
  // kc's error is its record with a code; the warnings come before it.
  SourceError error{source, 0, 0, {}};
  // The loop runs to the end, so the last record with a code is the one kept.
  for (const kc::DiagnosticRecord& record : compiled.records)
    if (record.errorCode != 0)
      error = {record.place.file, static_cast<uint32_t>(record.place.line), static_cast<uint32_t>(record.place.column),
               record.message};
  // A file that cannot be found could not be shown, so the main source stands in for it.
  if (error.file != source && !common::resolveExistingPath(error.file)) error.file = source;
  const std::string printed = lastPrintedLine(compiled.printed);
  if (!printed.empty()) error.message = printed;
  loaded.error = error;
  loaded.table.files = {source};
  if (error.file != source) loaded.table.files.push_back(error.file);
  return loaded;
}

}  // namespace kcdbg
