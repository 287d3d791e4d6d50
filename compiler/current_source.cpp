#include "compiler/current_source.h"

#include "common/mazowia.h"
#include "compiler/errors.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

// The rest of the line with each character through the table; currentChar
// is the last character as written. The general reader takes its runs one
// byte at a time, the quick one 16 bytes a step.
std::string restOfLine(const std::array<uint8_t, 256>& table) {
  static constexpr StopSet lineStops = stopsAt("");
  CompileState& s = state();
  SourceFile& file = *s.source;
  const bool quick = s.quick();
  std::string text;
  while (!file.atLineEnd()) {
    const std::string_view run = quick ? file.takeLineRun() : file.takeRun(lineStops);
    if (!run.empty()) {
      appendCapped(text, run, table);
      s.currentChar = static_cast<uint8_t>(run.back());
    } else {
      appendCapped(text, table[readChar()]);
    }
  }
  return text;
}

}  // namespace

std::string readRestOfLine() { return restOfLine(sameCharacters); }

std::string readRestOfLineUpperCase() { return restOfLine(common::mazowia::upCaseTable); }

void bindSource(std::unique_ptr<SourceFile> file) {
  CompileState& s = state();
  if (!s.includeChain.insert(file->identity()).second) {
    s.currentWord = file->shownName();
    raiseError(errIncludeCycle);
  }
  s.sourcesRead.insert(file->identity());
  if (s.documents && s.sizing()) s.sourcePaths.push_back(file->hostPath());
  if (s.sizing()) file->watchForWarnings();
  s.sourceHolder = std::move(file);
  s.source = s.sourceHolder.get();
}

}  // namespace kc
