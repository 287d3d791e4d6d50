// The one compile state of a kc run. The driver owns it; statement handlers
// take no arguments and reach it through state().
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/name_index.h"
#include "compiler/program_end.h"
#include "compiler/statement_replay.h"

namespace kc {

enum class Pass { Sizing, Emitting };

struct SymbolEntry {
  std::string name;  // upper-cased, at most 25 characters
  uint16_t address = 0;
  uint16_t length = 0;     // procedures only
  SourcePoint declared{};  // the statement that made it (a procedure left open is reported there)
};

class SourceFile;       // compiler/source_file.h
class SourceDocuments;  // compiler/source_documents.h
class CodeSink;         // compiler/code_sink.h
enum class SymbolKind;  // compiler/symbols.h

// A name found in its table where a statement of the emitting pass uses it,
// for a program map: the table, the entry (from 0) and the statement.
struct NameUse {
  SymbolKind kind;
  size_t entry;
  SourcePoint where;
};

// First entry (0-based) of each name in one symbol table, so look-ups stay
// fast when a table is full and still give the first entry of a name.
using SymbolIndex = NameIndex;

// A file by device and inode: what "the same file" means for include chains
// and for the output that must not overwrite a source.
using FileIdentity = std::pair<uint64_t, uint64_t>;

// Stored names (cut to 25) of the declarations of one kind met so far, and
// how many entries they make; a repeated name makes none.
struct SizingCount {
  NameIndex names;
  size_t entries = 0;
};

// What one statement did, reported to an observer (tests check that both
// passes agree on every statement's size).
struct StatementRecord {
  Pass pass;
  std::string word;
  uint16_t codeBefore = 0, codeAfter = 0;    // codeCounter around the handler
  uint64_t bytesBefore = 0, bytesAfter = 0;  // bytes the output was given so far
  std::optional<uint16_t> labelAddress;      // a label line: where its entry says it is
};

// Which reader cuts the source into statements. quick: whole lines of the
// usual forms and runs of byte operands read by masks and 16-byte scans,
// and the emitting pass replaying what the sizing pass noted; general: every
// statement read and compiled one byte at a time in both passes, the plain
// code the quick readers must agree with.
enum class Reader { general, quick };

// How many statements each way of reading took in one compilation (both
// passes), and the code bytes the replay copied: what tells that a quick
// path still runs, since its output is the general reader's.
struct ReaderCounts {
  uint64_t general = 0;     // read word by word (readStatementWord)
  uint64_t plainWord = 0;   // a statement word taken straight from the buffer
  uint64_t simpleLine = 0;  // in whole lines of remarks, NIC, flags and byte lists
  uint64_t byteList = 0;    // byte operands read to the line end as one list
  uint64_t replayed = 0;    // copied by the emitting pass
  uint64_t bytesReplayed = 0;
  bool operator==(const ReaderCounts&) const = default;
};

struct CompileState {
  CompileState();
  ~CompileState();
  CompileState(const CompileState&) = delete;
  CompileState& operator=(const CompileState&) = delete;

  // Driver
  std::string sourceName;
  std::string outputName;
  std::string includeDirectory;
  Pass pass = Pass::Sizing;
  Reader reader = Reader::quick;
  ReaderCounts readerCounts;
  uint16_t codeCounter = 0;
  uint16_t dataSize = 0;
  uint16_t dataBase = 0;
  uint16_t dataPointer = 0;
  std::vector<uint8_t> dataImage;
  SourceFile* source = nullptr;
  CodeSink* output = nullptr;

  // Reader. currentChar is the character read last, and what the word and
  // operand readers test before they read on (see compiler/current_source.h).
  uint8_t currentChar = 0;
  std::string currentWord;
  uint64_t statementStart = 0;     // offset of the statement word's first byte
  uint32_t statementWarnings = 0;  // noted while the statement is compiled
  StatementFlow statementFlow = StatementFlow::byCode;

  ProgramFlow programFlow;  // the sizing pass's, for the warning about the program's end

  // Symbol tables, entries numbered from 1 (entry i is element i-1)
  std::vector<SymbolEntry> labelTable;
  std::vector<SymbolEntry> variableTable;
  std::vector<SymbolEntry> constantTable;
  std::vector<SymbolEntry> procedureTable;

  // Fast look-up beside the tables; entries are added only through
  // compiler/symbols.h, which keeps both in step.
  SymbolIndex labelIndex, variableIndex, constantIndex, procedureIndex;
  // The entries the emitting pass will make for variables and constants,
  // counted in the sizing pass (which records none) so that a 256th is
  // refused before a .COM is written.
  SizingCount variablesCounted, constantsCounted;
  // Data bytes counted in the sizing pass, without 16-bit wrap-around.
  uint64_t dataBytesCounted = 0;

  // The files of the pass: the source and sink owned here, the include
  // chain of this pass, and every source file read so far.
  std::unique_ptr<SourceFile> sourceHolder;
  std::unique_ptr<CodeSink> outputHolder;
  std::set<FileIdentity> includeChain;
  std::set<FileIdentity> sourcesRead;

  std::FILE* console = stdout;                              // where kc prints
  Diagnostics diagnostics;                                  // standard error, when the driver asks for it
  std::string mainSourcePath;                               // host paths of the main source, once opened,
  std::string outputPath;                                   // and of the .COM, once created
  std::function<void(const StatementRecord&)> onStatement;  // with the general reader only
  // An in-memory compile: the .COM is kept here and no file is written,
  // and the names found in use are noted. Both null for kc.
  std::optional<std::vector<uint8_t>>* comInMemory = nullptr;
  std::vector<NameUse>* nameUses = nullptr;
  // Texts that stand for files, and the host paths of the sources the
  // sizing pass read (noted only when texts are supplied). Null for kc.
  const SourceDocuments* documents = nullptr;
  std::vector<std::string> sourcePaths;

  // What the emitting pass need not compile again.
  StatementReplay replay;

  // Operand readers' results
  std::string paramText;
  std::string numberText;
  uint16_t wordValue = 0;
  uint8_t byteValue = 0;

  bool quick() const { return reader == Reader::quick; }
  bool sizing() const { return pass == Pass::Sizing; }
  bool emitting() const { return pass == Pass::Emitting; }
};

// The state of the running compilation (set by StateBinding).
extern CompileState* boundState;
inline CompileState& state() { return *boundState; }

// Makes st the state that state() returns while this object lives.
class StateBinding {
public:
  explicit StateBinding(CompileState& st);
  ~StateBinding();
  StateBinding(const StateBinding&) = delete;
  StateBinding& operator=(const StateBinding&) = delete;

private:
  CompileState* previous_;
};

}  // namespace kc
