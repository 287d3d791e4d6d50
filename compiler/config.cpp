/*
 * Reads the optional KC.CFG into the include directory, which is cleared first so that an early
 * return leaves it empty.
 */
#include "compiler/config.h"

#include <string>

#include "common/mazowia.h"
#include "compiler/compile_state.h"
#include "compiler/errors.h"
#include "compiler/source_file.h"
#include "compiler/text_limits.h"

namespace kc {

void readConfig() {
  CompileState& s = state();
  s.includeDirectory.clear();
  SourceFile::OpenStatus status;
  auto config = SourceFile::openByName("KC.CFG", status);
  if (!config) return;  // the file is optional; a directory counts as absent
  if (config->next() != '/') raiseErrorAt(errConfigFile, SourcePoint{config->hostPath(), 0});
  // Either case of the letter is taken; any other letter ends the reading without an error.
  if (common::polishUpCase(config->next()) != 'I') return;
  for (int c = config->peek(); c >= 0 && c != '\r' && c != '\n'; c = config->peek())
    appendCapped(s.includeDirectory, config->next());
  // "/IC:\INC" gives "C:\INC\", while "/I" with nothing after it gives just "\".
  const char last = s.includeDirectory.empty() ? '\0' : s.includeDirectory.back();
  if (last != '\\' && last != '/') s.includeDirectory += '\\';
}

}  // namespace kc
