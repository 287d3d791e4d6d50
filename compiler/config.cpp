#include "compiler/config.h"

#include <string>

#include "common/mazowia.h"
#include "compiler/compile_state.h"
#include "compiler/errors.h"
#include "compiler/source_files.h"
#include "compiler/text_limits.h"

namespace kc {

void readConfig() {
  CompileState& s = state();
  s.includeDirectory.clear();
  SourceReader::OpenStatus status;
  auto config = openSourceByName("KC.CFG", status);
  if (!config) return;  // the file is optional; a directory counts as absent
  if (config->next() != '/') raiseError(errConfigFile);
  if (common::polishUpCase(config->next()) != 'I') return;
  for (int c = config->peek(); c >= 0 && c != '\r' && c != '\n'; c = config->peek())
    appendCapped(s.includeDirectory, config->next());
  const char last = s.includeDirectory.empty() ? '\0' : s.includeDirectory.back();
  if (last != '\\' && last != '/') s.includeDirectory += '\\';
}

}  // namespace kc
