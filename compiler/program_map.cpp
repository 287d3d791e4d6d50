#include "compiler/program_map.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "compiler/source_documents.h"
#include "compiler/source_file.h"

namespace kc {

namespace {

constexpr uint16_t programStart = 0x100;

// The map's symbols, a table after another: labels, variables, constants, procedures.
constexpr std::array symbolKinds = {SymbolKind::Label, SymbolKind::Variable, SymbolKind::Constant,
                                    SymbolKind::Procedure};

std::vector<uint64_t> lineStartsOf(std::string_view text) {
  std::vector<uint64_t> starts{0};
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    starts.push_back(at + 1);
  return starts;
}

// The offsets at which the lines of a file start; none when it cannot be read.
std::vector<uint64_t> readLineStarts(const std::string& file) {
  if (const std::string_view* text = suppliedText(file)) return lineStartsOf(*text);
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return lineStartsOf(std::string(std::istreambuf_iterator<char>(in), {}));
}

// What is kept for each file, found by name: statements come in runs from
// one file, so the last file found is asked first.
template <typename Value>
class ByFile {
public:
  Value& operator[](const std::string& file) {
    if (!last_ || *lastName_ != file) {
      auto [at, added] = files_.try_emplace(file);
      lastName_ = &at->first;
      last_ = &at->second;
      added_ = added;
    } else {
      added_ = false;
    }
    return *last_;
  }
  const Value* find(const std::string& file) const {
    const auto at = files_.find(file);
    return at == files_.end() ? nullptr : &at->second;
  }
  // The last look-up made the file's entry.
  bool added() const { return added_; }

private:
  std::map<std::string, Value> files_;  // a node's key and value stay put
  const std::string* lastName_ = nullptr;
  Value* last_ = nullptr;
  bool added_ = false;
};

// Lines and columns of source points, each file read once.
class PlaceFinder {
public:
  MapPlace place(const SourcePoint& point) {
    MapPlace found{point.file};
    std::vector<uint64_t>& starts = lineStarts_[point.file];
    if (lineStarts_.added()) starts = readLineStarts(point.file);
    if (!point.offset || starts.empty()) return found;
    const auto after = std::upper_bound(starts.begin(), starts.end(), *point.offset);
    found.line = static_cast<uint64_t>(after - starts.begin());
    found.column = *point.offset - after[-1] + 1;
    return found;
  }

private:
  ByFile<std::vector<uint64_t>> lineStarts_;
};

// The same byte of the same file (how deep the includes were aside).
bool samePoint(const SourcePoint& a, const SourcePoint& b) { return a.file == b.file && a.offset == b.offset; }

// The data image's bytes at [begin, end), as far as the image holds them.
std::string dataBytes(const CompileState& s, uint16_t begin, uint16_t end) {
  const size_t from = std::min<size_t>(static_cast<uint16_t>(begin - s.dataBase), s.dataImage.size());
  const size_t to = std::clamp<size_t>(static_cast<uint16_t>(end - s.dataBase), from, s.dataImage.size());
  return {s.dataImage.begin() + static_cast<std::ptrdiff_t>(from),
          s.dataImage.begin() + static_cast<std::ptrdiff_t>(to)};
}

// A constant's value from the bytes its declaration placed.
void setConstantValue(MapSymbol& symbol, const std::string& bytes) {
  const char sigil = sigilOf(symbol.name);
  if (sigil == '$') {
    symbol.text = bytes.substr(0, bytes.size() >= 2 ? bytes.size() - 2 : 0);
  } else if (!bytes.empty()) {
    const auto low = static_cast<uint8_t>(bytes[0]);
    const auto high = sigil == '%' && bytes.size() > 1 ? static_cast<uint8_t>(bytes[1]) : 0;
    symbol.number = static_cast<uint16_t>(low | high << 8);
  }
}

using Noted = ProgramMapBuilder::Noted;
// Where each statement's data ends, by its file and offset: what a
// variable's or constant's declaration placed. A file's statements are
// noted in the order it is read, so each file's list is sorted by offset;
// a file included again is read again from its start, and its new notes
// stand for the old ones.
class DataEnds {
public:
  void note(const SourcePoint& statement, uint16_t end) {
    std::vector<End>& inFile = ends_[statement.file];
    const uint64_t offset = statement.offset.value_or(0);
    if (!inFile.empty() && offset <= inFile.back().offset) inFile.clear();
    inFile.push_back({offset, end});
  }
  std::optional<uint16_t> of(const SourcePoint& statement) const {
    const auto* inFile = ends_.find(statement.file);
    if (!inFile) return std::nullopt;
    const uint64_t offset = statement.offset.value_or(0);
    const auto after = std::upper_bound(inFile->begin(), inFile->end(), offset,
                                        [](uint64_t at, const End& e) { return at < e.offset; });
    if (after == inFile->begin() || after[-1].offset != offset) return std::nullopt;
    return after[-1].end;
  }

private:
  struct End {
    uint64_t offset;
    uint16_t end;
  };
  ByFile<std::vector<End>> ends_;
};

// The statements in the map's addresses, with the data each placed.
void mapStatements(const std::vector<Noted>& notes, const CompileState& s, PlaceFinder& finder, ProgramMap& map,
                   DataEnds& dataEnds) {
  for (const Noted& noted : notes) {
    MapStatement& statement = map.statements.emplace_back();
    statement.place = finder.place(noted.where);
    statement.word = noted.word;
    statement.codeBegin = static_cast<uint16_t>(programStart + noted.codeBegin);
    statement.codeEnd = static_cast<uint16_t>(programStart + noted.codeEnd);
    if (noted.dataEnd != noted.dataBegin) {
      statement.dataAddress = noted.dataBegin;
      statement.data = dataBytes(s, noted.dataBegin, noted.dataEnd);
    }
    dataEnds.note(noted.where, noted.dataEnd);
  }
}

// One table entry's address, size and value.
MapSymbol mapSymbol(const SymbolEntry& entry, SymbolKind kind, const CompileState& s, const DataEnds& dataEnds) {
  MapSymbol symbol;
  symbol.name = entry.name;
  symbol.kind = kind;
  switch (kind) {
  case SymbolKind::Label: symbol.address = static_cast<uint16_t>(programStart + entry.address); break;
  case SymbolKind::Procedure:
    symbol.address = static_cast<uint16_t>(programStart + entry.address + procedureJumpSize);
    symbol.size = static_cast<uint16_t>(entry.length - procedureJumpSize);
    break;
  case SymbolKind::Variable:
  case SymbolKind::Constant:
    symbol.address = entry.address;
    if (const auto end = dataEnds.of(entry.declared)) symbol.size = static_cast<uint16_t>(*end - entry.address);
    if (kind == SymbolKind::Constant)
      setConstantValue(symbol, dataBytes(s, entry.address, static_cast<uint16_t>(entry.address + symbol.size)));
    break;
  }
  return symbol;
}

// Every table's entries; the index of each table's first one.
std::array<size_t, symbolKinds.size()> mapSymbols(const CompileState& s, PlaceFinder& finder, ProgramMap& map,
                                                  const DataEnds& dataEnds) {
  std::array<size_t, symbolKinds.size()> firstOfKind{};
  for (const SymbolKind kind : symbolKinds) {
    firstOfKind[static_cast<size_t>(kind)] = map.symbols.size();
    for (const SymbolEntry& entry : symbolTable(s, kind)) {
      map.symbols.push_back(mapSymbol(entry, kind, s, dataEnds));
      map.symbols.back().declared = finder.place(entry.declared);
    }
  }
  return firstOfKind;
}

// The uses, each by its symbol. A name looked up by its own declaration is
// no use of it, and a statement that looks a name up twice uses it once.
void mapUses(const std::vector<NameUse>& uses, const std::array<size_t, symbolKinds.size()>& firstOfKind,
             const CompileState& s, PlaceFinder& finder, ProgramMap& map) {
  for (const NameUse& use : uses) {
    if (samePoint(use.where, symbolTable(s, use.kind)[use.entry].declared)) continue;
    std::vector<MapPlace>& places = map.symbols[firstOfKind[static_cast<size_t>(use.kind)] + use.entry].uses;
    MapPlace place = finder.place(use.where);
    if (places.empty() || places.back() != place) places.push_back(std::move(place));
  }
}

}  // namespace

void ProgramMapBuilder::noteStatement(const StatementRecord& record) {
  if (record.pass != Pass::Emitting) return;
  const CompileState& s = state();
  if (!emitting_) {
    emitting_ = true;
    fileBefore_ = s.mainSourcePath;
    dataBefore_ = s.dataBase;
  }
  const SourcePoint where{fileBefore_, s.statementStart};
  statements_.push_back({where, record.word, record.codeBefore, record.codeAfter, dataBefore_, s.dataPointer});
  dataBefore_ = s.dataPointer;
  // Only a #WSTAW goes on in another file.
  if (s.source && s.source->hostPath() != fileBefore_) {
    fileBefore_ = s.source->hostPath();
    includes_.push_back({fileBefore_, where});
  }
}

ProgramMap ProgramMapBuilder::finish(const CompileState& s, size_t comSize) const {
  ProgramMap map;
  PlaceFinder finder;
  DataEnds dataEnds;
  mapStatements(statements_, s, finder, map, dataEnds);
  mapUses(uses_, mapSymbols(s, finder, map, dataEnds), s, finder, map);
  for (const NotedInclude& include : includes_) map.includes.push_back({include.file, finder.place(include.site)});
  map.codeSize = s.codeCounter;
  map.dataSize = static_cast<uint16_t>(s.dataPointer - s.dataBase);
  map.comSize = comSize;
  return map;
}

}  // namespace kc
