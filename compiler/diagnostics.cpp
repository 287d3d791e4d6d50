/*
 * Turns warnings and errors into lines on one stream and, when a record list is set, into
 * structured records of the same diagnostics. A warning comes in at once through the free warn, or
 * as a bit in the compile state that reportStatementWarnings turns into one later. Both meet in
 * Diagnostics, which words the text from a table, makes raw source bytes readable and finds line
 * and column by scanning the file again. Printed warnings are capped, and an error first closes
 * them, so nothing is warned of after it. Include sites and their depth belong to one pass, while
 * the warning count runs on.
 */
#include "compiler/diagnostics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "common/mazowia.h"
#include "compiler/compile_state.h"
#include "compiler/source_documents.h"
#include "compiler/source_file.h"

namespace kc {

namespace {

struct WarningText {
  Warning warning;
  const char* before;  // the subject stands between the two parts
  const char* after;
};

// Indexed directly by the value of Warning, so a new warning needs its row at the same position as
// its enumerator.
constexpr WarningText warningTexts[] = {
    // clang-format off
    {Warning::LoneLineFeed,   "wiersz konczy sie samym LF zamiast CR LF", ""},
    {Warning::Utf8Letter,     "polska litera w UTF-8: plik nie jest w kodzie Mazowia", ""},
    {Warning::ByteOperandCut, "liczba ",  " (licza sie trzy pierwsze znaki)"},
    {Warning::NotARegister,   "",         " czytane jako rejestr po dwoch pierwszych literach, a nie jest rejestrem"},
    {Warning::NameCut,        "nazwa ",   " skrocona do 25 znakow"},
    {Warning::TextCut,        "tekst skrocony do 255 znakow", ""},
    {Warning::ProgramRunsOn,  "program nie konczy sie poleceniem KONIEC: dalej sa juz dane", ""},
    {Warning::NoCode,         "program nie ma zadnego kodu", ""},
    {Warning::NameWithBlank,  "",         " drukowane jako tekst, a nie zmienna (odstep na koncu)"},
    {Warning::RemarkInValue,  "komentarz czytany jako czesc wartosci ", ""},
    {Warning::SourceNotRead,  "",         " nie jest czytane: zmienna dostaje akumulator (AX, AL)"},
    {Warning::NotANumber,     "",         " nie jest liczba: liczy sie jako 0"},
    {Warning::NoCodeForOperands, "polecenie nie bierze takich parametrow: nie daje kodu", ""},
    {Warning::DollarEndsText, "tekst konczy sie na pierwszym $", ""},
    {Warning::DollarEndsLine, "tekst konczy sie na pierwszym $, bez konca wiersza", ""},
    {Warning::CommentTakesNextLine, "komentarz z samej * obejmuje tez nastepny wiersz", ""},
    // clang-format on
};

static_assert(
    [] {
      for (size_t i = 0; i < std::size(warningTexts); ++i)
        if (static_cast<size_t>(warningTexts[i].warning) != i) return false;
      return true;
    }(),
    "one row per warning, in the order of Warning");

std::string warningText(Warning warning, const std::string& subject) {
  const WarningText& text = warningTexts[static_cast<size_t>(warning)];
  return text.before + subject + text.after;
}

constexpr uint32_t bitOf(Warning warning) { return uint32_t{1} << static_cast<unsigned>(warning); }
// A shift by 32 or more would be undefined on a uint32_t. Row 3 of the table, for example, has the
// bit 1 << 3 = 8.
static_assert(std::size(warningTexts) <= 32, "a bit of statementWarnings for each warning");

// The Mazowia letters in UTF-8, in the order of common's letter tables.
constexpr std::array<const char*, 9> lowerUtf8 = {"\xC4\x85", "\xC4\x87", "\xC4\x99", "\xC5\x82", "\xC5\x84",
                                                  "\xC3\xB3", "\xC5\x9B", "\xC5\xBA", "\xC5\xBC"};
// Each index is the same letter as in lowerUtf8 and in common's tables. appendUtf8Sequence also
// relies on C-acute standing at index 1.
constexpr std::array<const char*, 9> upperUtf8 = {"\xC4\x84", "\xC4\x86", "\xC4\x98", "\xC5\x81", "\xC5\x83",
                                                  "\xC3\x93", "\xC5\x9A", "\xC5\xB9", "\xC5\xBB"};

// A Mazowia letter's UTF-8 form, or nullptr for any other byte.
const char* mazowiaLetterInUtf8(uint8_t c) {
  for (size_t i = 0; i < lowerUtf8.size(); ++i) {
    if (c == common::mazowia::lowerLetters[i]) return lowerUtf8[i];
    if (c == common::mazowia::upperLetters[i]) return upperUtf8[i];
  }
  return nullptr;
}

// The length of the UTF-8 sequence text starts with, or 0 when it starts
// with none of two to four bytes.
size_t utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  size_t length = 0;
  // C0, C1 and F5 to FF start no valid UTF-8, and 80 to BF only continue a sequence, so these
  // leave length at 0. The text must not be empty, as its first byte is read unchecked.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  // A sequence cut off by the end of the text counts as none; readableText then shows its bytes
  // one by one.
  if (length == 0 || text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 0;
  return length;
}

// \xNN, in capitals as the byte tables write them.
std::string escapedByte(uint8_t c) {
  constexpr char digits[] = "0123456789ABCDEF";
  return {'\\', 'x', digits[c >> 4], digits[c & 0xF]};
}

// Words are upper-cased byte by byte, which turns the UTF-8 form of C-acute
// (C4 86) into C4 8F: shown as the letter written, not as another letter.
void appendUtf8Sequence(std::string& shown, std::string_view sequence) {
  if (sequence == "\xC4\x8F")
    shown += upperUtf8[1];
  else
    shown += sequence;
}

// pread from a supplied text.
ssize_t copySupplied(std::string_view text, uint64_t offset, char* buffer, size_t wanted) {
  // Like pread at the end of a file, 0 tells locate that no more bytes will come.
  if (offset >= text.size()) return 0;
  const size_t got = std::min<uint64_t>(wanted, text.size() - offset);
  std::memcpy(buffer, text.data() + offset, got);
  return static_cast<ssize_t>(got);
}

}  // namespace

std::string readableText(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    // UTF-8 is tried before Mazowia because the two share byte values: C4 85 together is one
    // letter, while a byte that starts no whole sequence is looked up alone as Mazowia. Control
    // bytes end up escaped, so a line feed shows as \x0A and cannot break a diagnostic line.
    const size_t sequence = c >= 0x80 ? utf8SequenceLength(text.substr(i)) : 0;
    if (sequence != 0) {
      appendUtf8Sequence(shown, text.substr(i, sequence));
      i += sequence;
      continue;
    }
    if (c >= 0x20 && c < 0x7F)
      shown += static_cast<char>(c);
    else if (const char* letter = mazowiaLetterInUtf8(c))
      shown += letter;
    else
      shown += escapedByte(c);
    ++i;
  }
  return shown;
}

void Diagnostics::setStreams(std::FILE* stream, std::FILE* console) {
  stream_ = stream;
  console_ = console;
}

void Diagnostics::startPass() {
  includeSites_.clear();
  includeDepth_ = 0;
}

void Diagnostics::noteInclude(SourcePoint site) {
  // Only the outermost sites are kept, but the depth counts each one, so reportError can tell how
  // many it leaves out.
  if (includeSites_.size() < mostIncludeLines) includeSites_.push_back(std::move(site));
  ++includeDepth_;
}

void Diagnostics::warn(Warning warning, const SourcePoint& where, const std::string& subject) {
  if (!enabled() || warningsClosed_) return;
  const std::string text = warningText(warning, readableText(subject));
  // Recorded before the cap is tested, so the records also hold the warnings that are not printed.
  // Code 0 marks a warning.
  if (records_) records_->push_back({0, text, recordPlace(where), {}});
  // Counts on past the cap, since closeWarnings reports the excess as the difference.
  if (++warnings_ > mostWarnings) return;
  writeLine(placeOf(where, true) + ": uwaga: " + text);
}

void Diagnostics::closeWarnings() {
  if (!enabled() || warningsClosed_) return;
  warningsClosed_ = true;
  if (warnings_ > mostWarnings)
    writeLine("uwaga: pominieto dalsze ostrzezenia: " + std::to_string(warnings_ - mostWarnings));
}

// The #WSTAW lines that led to the file, outermost first, then the error.
void Diagnostics::reportError(int code, const std::string& message, const SourcePoint& where) {
  if (!enabled()) return;
  closeWarnings();
  // The error may lie in a file further out than the deepest one noted, so its own depth limits
  // the sites shown, as does the number kept.
  const size_t shown = std::min(where.includeDepth, includeSites_.size());
  for (size_t i = 0; i < shown; ++i) writeLine(placeOf(includeSites_[i], false) + ": w pliku wstawionym stad");
  if (where.includeDepth > shown)
    writeLine("pominieto dalsze pliki wstawiajace: " + std::to_string(where.includeDepth - shown));
  writeLine(placeOf(where, true) + ": blad " + std::to_string(code) + ": " + readableText(message));
  if (!records_) return;
  DiagnosticRecord record{code, readableText(message), recordPlace(where), {}};
  for (size_t i = 0; i < shown; ++i) record.includedFrom.push_back(recordPlace(includeSites_[i]));
  records_->push_back(std::move(record));
}

DiagnosticPlace Diagnostics::recordPlace(const SourcePoint& where) {
  // Line and column keep their defaults when the point has no offset or the file cannot be scanned
  // that far.
  DiagnosticPlace place{where.file};
  if (where.offset)
    if (auto found = locate(where.file, *where.offset)) place.line = found->line, place.column = found->column;
  return place;
}

// FILE, or FILE:LINE[:COLUMN] when the place can be found in the file again.
std::string Diagnostics::placeOf(const SourcePoint& where, bool withColumn) {
  std::string place = where.file;
  if (!where.offset) return place;
  if (auto found = locate(where.file, *where.offset)) {
    place += ":" + std::to_string(found->line);
    if (withColumn) place += ":" + std::to_string(found->column);
  }
  return place;
}

// Lines count LF bytes from 1 and columns bytes from 1, as editors number
// them. The file is read again only on the way to a diagnostic; a later
// place in the same file goes on from the last one.
std::optional<Diagnostics::LineColumn> Diagnostics::locate(const std::string& file, uint64_t offset) {
  // The scan only moves forward, so another file or an earlier offset starts it afresh. This also
  // keeps lineStart from passing offset, which the column's subtraction needs.
  if (scanned_.file != file || offset < scanned_.offset) scanned_ = Scanned{file};
  const std::string_view* supplied = suppliedText(file);
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
  const int fd = supplied ? -1 : ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (!supplied && fd < 0) return std::nullopt;
  char buffer[1 << 14];
  while (scanned_.offset < offset) {
    // Never reads beyond offset, so a line feed at offset itself still belongs to the line it
    // ends.
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, offset - scanned_.offset));
    const ssize_t got = supplied ? copySupplied(*supplied, scanned_.offset, buffer, wanted)
                                 : ::pread(fd, buffer, wanted, static_cast<off_t>(scanned_.offset));
    if (got <= 0) break;
    for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(p, '\n', buffer + got - p))); ++p) {
      ++scanned_.line;
      scanned_.lineStart = scanned_.offset + static_cast<uint64_t>(p - buffer) + 1;
    }
    scanned_.offset += static_cast<uint64_t>(got);
  }
  if (fd >= 0) ::close(fd);
  // The file ended or failed before the offset, so the place is given by file name alone.
  if (scanned_.offset < offset) return std::nullopt;
  return LineColumn{scanned_.line, offset - scanned_.lineStart + 1};
}

void Diagnostics::writeLine(const std::string& line) {
  // Flushing the console first keeps its output and the diagnostics in order when both reach the
  // same terminal. The callers test enabled() before coming here.
  if (console_) std::fflush(console_);
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fputc('\n', stream_);
  std::fflush(stream_);
}

SourcePoint statementPoint() {
  CompileState& s = state();
  // Before any source is bound there is no statement, so the point carries just the main path and
  // no offset.
  if (!s.source) return SourcePoint{s.mainSourcePath};
  return SourcePoint{s.source->hostPath(), s.statementStart, s.diagnostics.includeDepth()};
}

void warn(Warning warning, const SourcePoint& where, const std::string& subject) {
  CompileState& s = state();
  // Both passes may meet the same cause; reporting in the sizing pass alone keeps it from
  // appearing twice.
  if (s.sizing()) s.diagnostics.warn(warning, where, subject);
}

// A warning noted several times in one statement sets the same bit and is reported once.
void noteStatementWarning(Warning warning) { state().statementWarnings |= bitOf(warning); }

// Must run while statementStart still points at the statement that noted the bits. They are
// cleared in both passes, though the emitting pass prints nothing, and come out in table order,
// not in the order noted.
void reportStatementWarnings() {
  CompileState& s = state();
  const uint32_t noted = s.statementWarnings;
  s.statementWarnings = 0;
  for (const WarningText& text : warningTexts)
    if (noted & bitOf(text.warning)) warn(text.warning, statementPoint());
}

}  // namespace kc
