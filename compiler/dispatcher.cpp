// compileStatements: cuts the source into statement words and hands each to
// the handler of its statement.
#include "compiler/dispatcher.h"

#include <array>
#include <string_view>

#include "common/mazowia.h"
#include "compiler/code_sink.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/symbols.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

// I- I+ D- D+ C- C+  ->  the one flag instruction
template <uint8_t opcode>
void compileFlag() {
  emit({opcode});
}

using Handler = void (*)();

struct Keyword {
  std::string_view word;  // upper case, Mazowia letters as bytes
  Handler handler;
};

// Tested in this order; a keyword with Polish letters has a row per form.
constexpr Keyword keywordTable[] = {
    // clang-format off
    {"ZMIENNA",                   declareVariable},
    {"STALA",                     declareConstant},
    {"STA\x9C" "A",               declareConstant},
    {"PROCEDURA",                 declareProcedure},
    {"#",                         compileDirective},
    {"I-",                        compileFlag<0xFA>},  // cli
    {"I+",                        compileFlag<0xFB>},  // sti
    {"D-",                        compileFlag<0xFC>},  // cld
    {"D+",                        compileFlag<0xFD>},  // std
    {"C-",                        compileFlag<0xF8>},  // clc
    {"C+",                        compileFlag<0xF9>},  // stc
    {"KONIEC",                    compileKoniec},
    {"NIC",                       compileNic},
    {"PISZ",                      compilePisz},
    {"PISZL",                     compilePiszl},
    {"PISZ8",                     compilePisz8},
    {"CZYTAJ",                    compileCzytaj},
    {"KLAWISZ",                   compileKlawisz},
    {"PRZERWANIE",                compilePrzerwanie},
    {"CZYSC",                     compileCzysc},
    {"CZY\x98\x95",               compileCzysc},
    {"POZYCJA",                   compilePozycja},
    {"DOPORTU",                   compileDoPortu},
    {"ZPORTU",                    compileZPortu},
    {"SKOK",                      compileSkok},
    {"&SKOK",                     compileSkokEqual},
    {"<>SKOK",                    compileSkokNotEqual},
    {"<SKOK",                     compileSkokBelow},
    {">SKOK",                     compileSkokAbove},
    {"<&SKOK",                    compileSkokBelowOrEqual},
    {">&SKOK",                    compileSkokAboveOrEqual},
    {"ZWIEKSZ",                   compileZwieksz},
    {"ZWI\x90KSZ",                compileZwieksz},
    {"ZMNIEJSZ",                  compileZmniejsz},
    {"POROWNAJ",                  compilePorownaj},
    {"POR\xA3WNAJ",               compilePorownaj},
    {"LADUJ",                     compileLaduj},
    {"\x9C" "ADUJ",               compileLaduj},
    {"USTAW",                     compileUstaw},
    {"TRYB",                      compileTryb},
    {"PUNKT",                     compilePunkt},
    {"POKAZMYSZ",                 compilePokazMysz},
    {"POKA\xA1MYSZ",              compilePokazMysz},
    {"UKRYJMYSZ",                 compileUkryjMysz},
    {"STANPRZYCISKOW",            compileStanPrzyciskow},
    {"STANPRZYCISK\xA3W",         compileStanPrzyciskow},
    {"CZEKAJ",                    compileCzekaj},
    {"PISZZNAK",                  compilePiszZnak},
    {"TWORZKATALOG",              compileTworzKatalog},
    {"TW\xA3RZKATALOG",           compileTworzKatalog},
    {"USUNKATALOG",               compileUsunKatalog},
    {"USU\xA5KATALOG",            compileUsunKatalog},
    {"ZMIENKATALOG",              compileZmienKatalog},
    {"ZMIE\xA5KATALOG",           compileZmienKatalog},
    {"USUNPLIK",                  compileUsunPlik},
    {"USU\xA5PLIK",               compileUsunPlik},
    {"ZMIENNAZWE",                compileZmienNazwe},
    {"ZMIE\xA5NAZW\x90",          compileZmienNazwe},
    {"TWORZPLIK",                 compileTworzPlik},
    {"TW\xA3RZPLIK",              compileTworzPlik},
    {"OTWORZ",                    compileOtworz},
    {"OTW\xA3RZ",                 compileOtworz},
    {"ZAMKNIJ",                   compileZamknij},
    {"LOSOWA8",                   compileLosowa8},
    {"LOSOWA16",                  compileLosowa16},
    // clang-format on
};

// Words are compared whole, so only the rows that start with the word's first
// character can match: the table grouped by first character (in table order
// within a group) finds the row that testing in order finds.
struct KeywordIndex {
  std::array<Keyword, std::size(keywordTable)> rows{};
  std::array<uint8_t, 257> groupStart{};  // rows[groupStart[c] .. groupStart[c + 1]) start with c
};

constexpr KeywordIndex keywordIndex = [] {
  KeywordIndex index;
  size_t row = 0;
  for (int c = 0; c < 256; ++c) {
    index.groupStart[c] = static_cast<uint8_t>(row);
    for (const Keyword& k : keywordTable)
      if (static_cast<uint8_t>(k.word[0]) == c) index.rows[row++] = k;
  }
  index.groupStart[256] = static_cast<uint8_t>(row);
  return index;
}();

// Compared in place: the words are a few letters long, shorter than a call
// to the library's compare.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

Handler findKeyword(std::string_view word) {
  const uint8_t first = static_cast<uint8_t>(word[0]);
  for (size_t i = keywordIndex.groupStart[first]; i < keywordIndex.groupStart[first + 1]; ++i)
    if (sameWord(keywordIndex.rows[i].word, word)) return keywordIndex.rows[i].handler;
  return nullptr;
}

bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }

// Leading blanks are skipped; a blank ends a word and is consumed; "=" ends
// it unkept; "#" and "*" end it as its last character; the line end ends it
// unconsumed.
// The statement starts after the blanks before its word.
void readStatementWord() {
  static constexpr StopSet wordStops = stopsAt(" \t=#*");
  CompileState& s = state();
  SourceFile& file = *s.source;
  std::string& word = s.currentWord;
  word.clear();
  uint8_t last = s.currentChar;
  s.statementStart = file.offset();
  while (last != '#' && last != '*' && last != '=') {
    const std::string_view run = file.takeRun(wordStops);
    if (!run.empty()) {
      appendCapped(word, run, common::mazowia::upCaseTable);
      last = static_cast<uint8_t>(run.back());
    }
    if (file.atLineEnd()) break;
    last = file.next();
    if (isBlank(last)) {
      if (!word.empty()) break;
      s.statementStart = file.offset();
    } else if (last != '=') {
      appendCapped(word, common::polishUpCase(last));
    }
  }
  s.currentChar = last;
}

// * remark: at least one character is read, even at the end of a line.
void skipComment() { state().currentChar = state().source->skipPastLineText(); }

bool isProcedureCall(const std::string& word) { return word.size() > 2 && word.find("()") == word.size() - 2; }

void dispatchWord() {
  CompileState& s = state();
  const std::string& word = s.currentWord;
  // A word that starts with "*" is "*" alone: no keyword or call.
  if (word[0] == '*') {
    skipComment();
  } else if (word[0] == ':') {
    if (s.sizing()) declareLabel();
  } else if (auto handler = findKeyword(word)) {
    handler();
  } else if (isProcedureCall(word)) {
    callProcedure();
  } else if (s.currentChar == '=') {
    compileAssignment();
  } else {
    raiseError(errUnknownCommand);
  }
}

void dispatchObserved() {
  CompileState& s = state();
  StatementRecord record{s.pass, s.currentWord, s.codeCounter, 0, s.output->bytesWritten(), 0, {}};
  dispatchWord();
  record.codeAfter = s.codeCounter;
  record.bytesAfter = s.output->bytesWritten();
  if (record.word[0] == ':') {
    if (const SymbolEntry* label = findSymbol(SymbolKind::Label, record.word)) record.labelAddress = label->address;
  }
  s.onStatement(record);
}

// A procedure that no KONIEC closed (the diagnostic points at its
// PROCEDURA), or code and data above 64 KB: refused before any .COM is
// written.
void checkSizingResults() {
  CompileState& s = state();
  for (const SymbolEntry& procedure : s.procedureTable) {
    if (procedure.length == 0) {
      s.currentWord = procedure.name;
      raiseErrorAt(errProcedureNotClosed, procedure.declared);
    }
  }
  constexpr uint64_t segmentSize = 0x10000, programStart = 0x100;
  if (s.output->bytesWritten() + s.dataBytesCounted + programStart > segmentSize)
    raiseErrorAt(errProgramTooLarge, SourcePoint{s.mainSourcePath});
}

}  // namespace

void endOfPass() {
  CompileState& s = state();
  if (s.sizing()) {
    checkSizingResults();
    s.dataImage.assign(s.dataSize, 0);
    s.dataBase = static_cast<uint16_t>(s.codeCounter + 0x100);
    s.dataPointer = s.dataBase;
    s.codeCounter = 0;
  } else {
    s.output->write(s.dataImage);
  }
}

void compileStatements() {
  CompileState& s = state();
  while (!sourceEnded()) {
    readStatementWord();
    if (!s.currentWord.empty()) {
      if (s.onStatement)
        dispatchObserved();
      else
        dispatchWord();
      if (s.statementWarnings) reportStatementWarnings();
    } else if (!atEndOfLine()) {
      // "=", "#" or "*" left before the next word: no progress is possible.
      raiseError(errUnknownCommand);
    }
    if (atEndOfLine()) {
      readChar();
      readChar();
    }
  }
}

}  // namespace kc
