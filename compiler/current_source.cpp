#include "compiler/current_source.h"

#include "common/mazowia.h"
#include "compiler/errors.h"
#include "compiler/text_limits.h"

namespace kc {

std::string readRestOfLine() {
  std::string text;
  while (!atEndOfLine()) appendCapped(text, readChar());
  return text;
}

std::string readRestOfLineUpperCase() { return common::polishUpCase(readRestOfLine()); }

void bindSource(std::unique_ptr<SourceFile> file) {
  CompileState& s = state();
  if (!s.includeChain.insert(file->identity()).second) {
    s.currentWord = file->shownName();
    raiseError(errIncludeCycle);
  }
  s.sourcesRead.insert(file->identity());
  if (s.sizing()) file->watchForWarnings();
  s.sourceHolder = std::move(file);
  s.source = s.sourceHolder.get();
}

}  // namespace kc
