// What a compiled program is made of, for the tools that show it beside its
// source (a debugger, a language server): every statement's place and code,
// the names with their addresses, declarations and uses, the include files
// and the sizes. Addresses are those of the running .COM (code from 100h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_state.h"
#include "compiler/symbols.h"

namespace kc {

// A place in a source: the host path as opened, the line counting LF bytes
// from 1 and the byte column from 1, as kc's diagnostics number them
// (0 and 0 when the file cannot be read again).
struct MapPlace {
  std::string file;
  uint64_t line = 0, column = 0;
  bool operator==(const MapPlace&) const = default;
};

// One statement of the emitting pass.
struct MapStatement {
  MapPlace place;                       // of its statement word
  std::string word;                     // the statement word as read, upper-cased
  uint16_t codeBegin = 0, codeEnd = 0;  // [begin, end)
  uint16_t dataAddress = 0;             // where its data bytes stand, when it placed any
  std::string data;
};

struct MapSymbol {
  std::string name;  // as stored: upper-cased Mazowia bytes, at most 25
  SymbolKind kind = SymbolKind::Label;
  // A label: its code; a procedure: where a call enters, past the jump
  // over its body; a variable or constant: the data its name means.
  uint16_t address = 0;
  // 0 for a label; a procedure's body up to its last return; the data
  // bytes from the address on that the declaration placed.
  uint16_t size = 0;
  std::optional<uint16_t> number;  // a "%" or "&" constant's value
  std::string text;                // a "$" constant's text, without its 00 and "$"
  MapPlace declared;
  std::vector<MapPlace> uses;  // the statements that name it, in order
};

struct MapInclude {
  std::string file;     // host path of the included file
  MapPlace includedAt;  // the #WSTAW that brought it in
};

struct ProgramMap {
  std::vector<MapStatement> statements;  // in the order compiled
  std::vector<MapSymbol> symbols;        // labels, variables, constants, procedures; each table in entry order
  std::vector<MapInclude> includes;      // the chain, in order
  uint16_t codeSize = 0, dataSize = 0;
  size_t comSize = 0;
};

// Gathers a map while runCompiler compiles with the general reader.
class ProgramMapBuilder {
public:
  // The statement observer: the record and the state it was reported in.
  void noteStatement(const StatementRecord& record);
  std::vector<NameUse>& uses() { return uses_; }
  // The map of what a successful run left in s, its places found in the files.
  ProgramMap finish(const CompileState& s, size_t comSize) const;

  // What is noted while the run goes on; places are found at the end.
  struct Noted {
    SourcePoint where;
    std::string word;
    uint16_t codeBegin, codeEnd, dataBegin, dataEnd;
  };
  struct NotedInclude {
    std::string file;
    SourcePoint site;
  };

private:
  std::vector<Noted> statements_;
  std::vector<NotedInclude> includes_;
  std::vector<NameUse> uses_;
  bool emitting_ = false;
  std::string fileBefore_;  // the source a statement started in
  uint16_t dataBefore_ = 0;
};

}  // namespace kc
