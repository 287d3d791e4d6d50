// The one compile state of a kc run. The driver owns it; statement handlers
// take no arguments and reach it through state().
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kc {

enum class Pass { Sizing, Emitting };

struct SymbolEntry {
  std::string name;  // upper-cased, at most 25 characters
  uint16_t address = 0;
  uint16_t length = 0;  // procedures only
};

class SourceReader;  // compiler/source_reader.h
class CodeSink;      // compiler/code_sink.h

struct CompileState {
  // Driver
  std::string sourceName;
  std::string outputName;
  std::string includeDirectory;
  Pass pass = Pass::Sizing;
  uint16_t codeCounter = 0;
  uint16_t dataSize = 0;
  uint16_t dataBase = 0;
  uint16_t dataPointer = 0;
  std::vector<uint8_t> dataImage;
  bool topLevelRun = true;
  SourceReader* source = nullptr;
  CodeSink* output = nullptr;

  // Reader
  uint8_t currentChar = 0;
  std::string currentWord;

  // Symbol tables, entries numbered from 1 (entry i is element i-1)
  std::vector<SymbolEntry> labelTable;
  std::vector<SymbolEntry> variableTable;
  std::vector<SymbolEntry> constantTable;
  std::vector<SymbolEntry> procedureTable;

  // Operand readers' results
  std::string paramText;
  std::string numberText;
  uint16_t wordValue = 0;
  uint8_t byteValue = 0;

  bool sizing() const { return pass == Pass::Sizing; }
  bool emitting() const { return pass == Pass::Emitting; }
};

// The state of the running compilation.
CompileState& state();

}  // namespace kc
