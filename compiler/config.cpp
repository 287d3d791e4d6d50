#include "compiler/config.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "common/dosname.h"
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
  if (polishUpCase(config->next()) != 'I') return;
  for (int c = config->peek(); c >= 0 && c != '\r' && c != '\n'; c = config->peek())
    appendCapped(s.includeDirectory, config->next());
  const char last = s.includeDirectory.empty() ? '\0' : s.includeDirectory.back();
  if (last != '\\' && last != '/') s.includeDirectory += '\\';
}

void listSources() {
  std::FILE* out = state().console;
  std::fputc('\n', out);
  if (DIR* dir = opendir(".")) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() < 4 || !namesEqualIgnoringCase(name.substr(name.size() - 4), ".KCI")) continue;
      struct stat st;
      if (::stat(name.c_str(), &st) != 0 && ::lstat(name.c_str(), &st) != 0) continue;
      std::fprintf(out, "%s\t%" PRIuMAX "\n", name.c_str(), static_cast<uintmax_t>(st.st_size));
    }
    closedir(dir);
  }
  std::fputc('\n', out);
}

}  // namespace kc
