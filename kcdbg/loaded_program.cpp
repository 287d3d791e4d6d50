#include "kcdbg/loaded_program.h"

#include <cctype>

#include "common/dos_name.h"
#include "compiler/file_names.h"
#include "kcdbg/program_table_of_map.h"

namespace kcdbg {

namespace {

// The digits at text[at...], moving at past them; nothing when none stand there.
std::optional<uint32_t> numberAt(const std::string& text, size_t& at) {
  const size_t start = at;
  uint64_t value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value <= UINT32_MAX / 10)
    value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
  if (at == start || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// kc's last printed line that says something: the error's own text.
std::string lastPrintedLine(const std::string& printed) {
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

// The first ":LINE:COLUMN: " from the left ends the file's name, which
// may hold colons of its own.
std::optional<SourceError> placeOfDiagnostic(const std::string& line) {
  for (size_t colon = line.find(':'); colon != std::string::npos; colon = line.find(':', colon + 1)) {
    size_t at = colon + 1;
    const auto row = numberAt(line, at);
    if (!row || at >= line.size() || line[at] != ':') continue;
    ++at;
    const auto column = numberAt(line, at);
    if (!column || line.compare(at, 2, ": ") != 0) continue;
    return SourceError{line.substr(0, colon), *row, *column, line.substr(at + 2)};
  }
  return std::nullopt;
}

LoadedProgram loadProgram(const std::string& source) {
  kc::CompileRequest request;
  request.wantMap = true;
  kc::CompiledProgram compiled = kc::compileInMemory(source, request);
  LoadedProgram loaded{source, {}, {}, std::nullopt};
  if (compiled.exitCode == 0 && compiled.com && compiled.map) {
    loaded.com = std::move(*compiled.com);
    loaded.table = programTableOf(*compiled.map);
    // A source without statements still has its window.
    if (loaded.table.files.empty()) loaded.table.files = {source};
    return loaded;
  }
  // The error is the last diagnostic with a place; the warnings come before it.
  SourceError error{source, 0, 0, {}};
  for (const std::string& line : compiled.diagnostics)
    if (auto place = placeOfDiagnostic(line)) error = *place;
  if (error.file != source && !common::resolveExistingPath(error.file)) error.file = source;
  const std::string printed = lastPrintedLine(compiled.printed);
  if (!printed.empty()) error.message = printed;
  loaded.error = error;
  loaded.table.files = {source};
  if (error.file != source) loaded.table.files.push_back(error.file);
  return loaded;
}

}  // namespace kcdbg
