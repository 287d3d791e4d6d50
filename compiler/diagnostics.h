// Errors and warnings on their own stream (standard error), in the form
// editors and terminals read: FILE:LINE:COLUMN: blad N: MESSAGE, after the
// #WSTAW lines that led to an include file. Warnings come from the sizing
// pass only, at most 20, the rest counted. Nothing here changes what kc
// prints on standard output, its exit code or the bytes it writes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

// A file, and the byte a diagnostic is about when it is about a place in it.
struct SourcePoint {
  std::string file;  // host path
  std::optional<uint64_t> offset{};
  size_t includeDepth = 0;  // #WSTAW directives that led to the file
};

enum class Warning : uint8_t {
  LoneLineFeed,
  Utf8Letter,
  ByteOperandCut,
  NotARegister,
  NameCut,
  TextCut,
  ProgramRunsOn,
  NoCode,
  NameWithBlank,
  RemarkInValue,
  SourceNotRead,
  NotANumber,
  NoCodeForOperands,
  DollarEndsText,
  DollarEndsLine,
  CommentTakesNextLine,
};

// A diagnostic as a tool reads it, beside the line kc writes: the place's
// line and byte column count as in that line (0 when it was not found).
struct DiagnosticPlace {
  std::string file;
  uint64_t line = 0, column = 0;
};
struct DiagnosticRecord {
  int errorCode = 0;    // 0 for a warning
  std::string message;  // the line's text after "blad N: " or "uwaga: "
  DiagnosticPlace place;
  std::vector<DiagnosticPlace> includedFrom;  // the #WSTAW lines that led to the file, outermost first
};

class Diagnostics {
public:
  // stream: where to write (nothing is written without one); console:
  // flushed first, so both streams read in order on one terminal.
  void setStreams(std::FILE* stream, std::FILE* console);
  bool enabled() const { return stream_ != nullptr; }
  // Every diagnostic also kept here, warnings past the cap too.
  void keepRecords(std::vector<DiagnosticRecord>* records) { records_ = records; }

  void startPass();                    // a new include chain
  void noteInclude(SourcePoint site);  // a #WSTAW that replaced the source
  size_t includeDepth() const { return includeDepth_; }

  void warn(Warning warning, const SourcePoint& where, const std::string& subject);
  void reportError(int code, const std::string& message, const SourcePoint& where);
  // The count of the warnings past the cap; once, before anything later.
  void closeWarnings();

  static constexpr size_t mostWarnings = 20, mostIncludeLines = 10;

private:
  struct LineColumn {
    uint64_t line, column;
  };
  struct Scanned {  // how far locate read its last file
    std::string file;
    uint64_t offset = 0, line = 1, lineStart = 0;
  };

  std::optional<LineColumn> locate(const std::string& file, uint64_t offset);
  std::string placeOf(const SourcePoint& where, bool withColumn);
  DiagnosticPlace recordPlace(const SourcePoint& where);
  void writeLine(const std::string& line);

  std::FILE* stream_ = nullptr;
  std::FILE* console_ = nullptr;
  std::vector<DiagnosticRecord>* records_ = nullptr;
  std::vector<SourcePoint> includeSites_;  // the outermost ones only
  size_t includeDepth_ = 0;
  size_t warnings_ = 0;
  bool warningsClosed_ = false;
  Scanned scanned_;
};

// The statement being compiled: the current source at its first byte.
SourcePoint statementPoint();

// A name or text as one readable line: bytes below 20h escaped (\x0A), the
// Mazowia letters and the UTF-8 sequences of a UTF-8 source in UTF-8.
std::string readableText(std::string_view text);

// A warning of the sizing pass (in the emitting pass nothing is reported).
void warn(Warning warning, const SourcePoint& where, const std::string& subject = {});

// A warning about the statement being compiled, kept until the statement
// ends, once per statement.
void noteStatementWarning(Warning warning);
// Reports and clears what noteStatementWarning kept.
void reportStatementWarnings();

}  // namespace kc
