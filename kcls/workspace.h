// What the server knows: the open documents and the last compile of each
// program. A document is compiled as the main source of its program unless a
// program's last compile read it as an include; then that program is.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "kcls/documents.h"
#include "kcls/text_lines.h"

namespace kcls {

struct Analysis {
  std::string mainPath;
  kc::CompiledProgram compiled;
  std::optional<kc::ProgramMap> map;  // of the last compile that made one
  bool mapCurrent = false;            // made of the texts as they are now
  std::vector<std::string> files;     // what the last compile read, main first, normal paths
};

class Workspace {
public:
  DocumentStore& documents() { return documents_; }
  PositionEncoding encoding() const { return encoding_; }
  void setEncoding(PositionEncoding encoding) { encoding_ = encoding; }

  // The programs a change of the file at path shows in: those whose last
  // compile read it, or the file as a program of its own.
  std::vector<std::string> programsReading(const std::string& path) const;
  // Compiles the program with every open document in place of its file;
  // programs of its include files of their own are dropped. The map costs
  // about as much as the compile, so only requests about names ask for it.
  const Analysis& compile(const std::string& mainPath, bool withMap = false);
  // Every open document's text as kc reads it, names taken from the
  // program's directory: what a compile of the program opens.
  kc::SourceDocuments documentsFor(const std::string& mainPath);
  // The program that shows the file: its own, else one that reads it;
  // withCurrentMap: compiled again for a map if its map is older.
  const Analysis* analysisOf(const std::string& path, bool withCurrentMap = false);
  void forget(const std::string& mainPath) { analyses_.erase(mainPath); }

private:
  DocumentStore documents_;
  std::map<std::string, Analysis> analyses_;  // by main path
  PositionEncoding encoding_ = PositionEncoding::utf16;
};

}  // namespace kcls
