/*
 * Prints the current directory's .KCI entries to the compile state's console, in the order readdir
 * gives them, between two newlines.
 */
#include "compiler/listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "common/dos_name.h"
#include "compiler/compile_state.h"

namespace kc {

void listSources() {
  std::FILE* out = state().console;
  std::fputc('\n', out);
  if (DIR* dir = opendir(".")) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() < 4 || !common::namesEqualIgnoringCase(name.substr(name.size() - 4), ".KCI")) continue;
      struct stat st;
      // A dangling link fails stat, so lstat lists it with the link's own size; an entry failing
      // both is skipped.
      if (::stat(name.c_str(), &st) != 0 && ::lstat(name.c_str(), &st) != 0) continue;
      std::fprintf(out, "%s\t%" PRIuMAX "\n", name.c_str(), static_cast<uintmax_t>(st.st_size));
    }
    closedir(dir);
  }
  std::fputc('\n', out);
}

}  // namespace kc
