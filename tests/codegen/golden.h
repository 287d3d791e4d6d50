// Golden tests of generated code: a statement compiled after a fixed set of
// declarations, its code bytes compared with a pattern, its literal with the
// bytes expected in the data area, and both passes checked to agree.
//
// A code pattern is hexadecimal bytes and address tokens, each token standing
// for the two bytes (low, high) of a run-time address:
//   @N @B @S @T @K @Q   the declared %N, &B, $S, $T and constants %K, $Q
//   @S-2 @S-1           the input buffer header and count byte below $S
//   @L                  the literal the statement places
#pragma once
#include <string>
#include <vector>

namespace golden {

struct CodeCase {
  std::string source;  // one statement line, without its CR LF
  std::string code;    // the pattern
  std::string data{};  // the literal the statement places, as bytes
  // Data bytes the sizing pass counts for the statement, when they differ
  // from data (a name found only in the emitting pass counts as a literal).
  int sizingData = -1;
};

struct ErrorCase {
  std::string source;
  int exitCode;
  std::string message;  // what follows "Blad: "
};

// The 55-byte routine that PISZ8 ends with, as a pattern.
extern const std::string printAlRoutine;

void expectCode(const CodeCase& test);
void expectError(const ErrorCase& test);

// All cases of a table, each traced with its source.
void expectCodes(const std::vector<CodeCase>& tests);
void expectErrors(const std::vector<ErrorCase>& tests);

}  // namespace golden
