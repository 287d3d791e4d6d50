/*
 * Resolves a DOS-style name to a host file and opens it, then binds a reader as the current source
 * if its identity is new to the include chain.
 */
#include "compiler/source_files.h"

#include "common/dos_name.h"
#include "compiler/compile_state.h"
#include "compiler/errors.h"

namespace kc {

std::unique_ptr<SourceReader> openSourceByName(const std::string& name, SourceReader::OpenStatus& status) {
  auto hostPath = common::resolveExistingPath(name);
  if (!hostPath) {
    status = SourceReader::OpenStatus::Missing;
    return nullptr;
  }
  return SourceReader::open(*hostPath, name, status);
}

void bindSource(std::unique_ptr<SourceReader> reader) {
  CompileState& s = state();
  // The insert tests and records in one step, before the current source is touched.
  if (!s.includeChain.insert(reader->identity()).second) {
    s.currentWord = reader->shownName();
    raiseError(errIncludeCycle);
  }
  s.sourcesRead.insert(reader->identity());
  s.sourceHolder = std::move(reader);
  s.source = s.sourceHolder.get();
}

}  // namespace kc
