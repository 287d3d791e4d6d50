#include "compiler/current_source.h"

#include "common/mazowia.h"
#include "compiler/errors.h"
#include "compiler/text_limits.h"

namespace kc {

std::string readRestOfLine() {
  static constexpr StopSet lineStops = stopsAt("");
  CompileState& s = state();
  SourceFile& file = *s.source;
  CappedText line;
  while (!file.atLineEnd()) {
    const std::string_view run = file.takeRun(lineStops);
    if (!run.empty()) {
      line.append(run, sameCharacters);
      s.currentChar = static_cast<uint8_t>(run.back());
    } else {
      line.push(readChar());
    }
  }
  std::string text;
  line.moveTo(text);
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
