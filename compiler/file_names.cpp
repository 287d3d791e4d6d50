#include "compiler/file_names.h"

#include "common/dos_name.h"
#include "common/mazowia.h"

namespace kc {

FileNameParts splitFileName(const std::string& name) {
  size_t baseStart = name.find_last_of("\\/:");
  baseStart = baseStart == std::string::npos ? 0 : baseStart + 1;
  size_t dot = name.find('.', baseStart);
  if (dot == std::string::npos) dot = name.size();
  return {name.substr(0, baseStart), name.substr(baseStart, dot - baseStart), name.substr(dot)};
}

FileNameParts splitShownFileName(const std::string& name) {
  FileNameParts parts = splitFileName(name.substr(0, 79));
  parts.directory.resize(std::min<size_t>(parts.directory.size(), 67));
  parts.base.resize(std::min<size_t>(parts.base.size(), 8));
  parts.extension.resize(std::min<size_t>(parts.extension.size(), 4));
  return parts;
}

OutputName makeOutputName(const std::string& sourceName) {
  FileNameParts shown = splitShownFileName(sourceName);
  FileNameParts whole = splitFileName(sourceName);
  return {common::polishUpCase(shown.directory) + common::polishUpCase(shown.base) + ".COM",
          common::resolveCreatePath(whole.directory + common::polishUpCase(whole.base) + ".COM")};
}

}  // namespace kc
