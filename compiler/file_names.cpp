/*
 * Splits a source name, then builds the .COM name twice: with the directory upper-cased for
 * display, and with it as written for resolving.
 */
#include "compiler/file_names.h"

#include <algorithm>

#include "common/dos_name.h"
#include "common/mazowia.h"

namespace kc {

namespace {
constexpr size_t longestBase = 8, longestExtension = 4;
}

FileNameParts splitFileName(const std::string& name) {
  size_t baseStart = name.find_last_of("\\/:");
  baseStart = baseStart == std::string::npos ? 0 : baseStart + 1;
  // Searching from the base on keeps the directory's dots out: ..\PROG.KCI gives PROG.
  size_t dot = name.find('.', baseStart);
  // At size() substr gives an empty extension; at npos it would throw.
  if (dot == std::string::npos) dot = name.size();
  return {name.substr(0, baseStart), name.substr(baseStart, std::min(dot - baseStart, longestBase)),
          name.substr(dot, longestExtension)};
}

OutputName makeOutputName(const std::string& sourceName) {
  const FileNameParts parts = splitFileName(sourceName);
  const std::string fileName = common::polishUpCase(parts.base) + ".COM";
  return {common::polishUpCase(parts.directory) + fileName, common::resolveCreatePath(parts.directory + fileName)};
}

}  // namespace kc
