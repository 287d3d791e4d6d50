/*
 * Keeps the last compile of each program and finds which program shows a given file. A compile
 * fills the program's entry with the paths of the sources read, and the lookups search those
 * lists, so their answers are as old as that compile.
 */
#include "kcls/workspace.h"

#include <algorithm>

#include "common/posix_files.h"
#include "kcls/file_uri.h"

namespace kcls {

namespace {

bool reads(const Analysis& analysis, const std::string& path) {
  return std::find(analysis.files.begin(), analysis.files.end(), path) != analysis.files.end();
}

}  // namespace

std::vector<std::string> Workspace::programsReading(const std::string& path) const {
  std::vector<std::string> programs;
  for (const auto& [main, analysis] : analyses_)
    if (main != path && reads(analysis, path)) programs.push_back(main);
  if (programs.empty()) programs.push_back(path);
  return programs;
}

const Analysis& Workspace::compile(const std::string& mainPath, bool withMap) {
  kc::CompileRequest request;
  request.wantMap = withMap;
  request.documents = documentsFor(mainPath);
  Analysis& analysis = analyses_[mainPath];
  analysis.mainPath = mainPath;
  analysis.compiled = kc::compileInMemory(mainPath, request);
  analysis.mapCurrent = withMap;
  // When no map was made the older one stays, and mapCurrent is false if none was asked for.
  if (analysis.compiled.map) analysis.map = std::move(analysis.compiled.map);
  analysis.files.clear();
  for (const std::string& file : analysis.compiled.sourcesRead) analysis.files.push_back(normalPath(file));
  if (analysis.files.empty()) analysis.files.push_back(mainPath);
  // Entry 0 is the main source. The test matters when the main path comes again later in the list:
  // erasing it would leave the returned reference dangling.
  for (size_t i = 1; i < analysis.files.size(); ++i)
    if (analysis.files[i] != mainPath) analyses_.erase(analysis.files[i]);
  return analysis;
}

kc::SourceDocuments Workspace::documentsFor(const std::string& mainPath) {
  kc::SourceDocuments documents;
  documents.setDirectory(common::directoryOf(mainPath));
  for (auto& [uri, document] : documents_.all()) documents.supply(document.path(), document.kcBytes().bytes);
  return documents;
}

const Analysis* Workspace::analysisOf(const std::string& path, bool withCurrentMap) {
  Analysis* found = nullptr;
  if (const auto own = analyses_.find(path); own != analyses_.end()) found = &own->second;
  for (auto at = analyses_.begin(); !found && at != analyses_.end(); ++at)
    if (reads(at->second, path)) found = &at->second;
  // The path is copied because compile writes to the very entry found points at.
  if (found && withCurrentMap && !found->mapCurrent) return &compile(std::string(found->mainPath), true);
  return found;
}

}  // namespace kcls
