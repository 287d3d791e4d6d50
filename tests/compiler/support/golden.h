// Golden tests of the code one statement writes, for the codegen and the
// services tests alike, and of the errors kc stops with, for the compiler's
// tests too: the statement is compiled after a fixed prelude of
// declarations whose data lies at known offsets, its code is compared byte
// for byte with a pattern, its literal with the bytes expected in the data
// area, the data the sizing pass counted with the .COM's size, and both
// passes are checked to agree.
//
// A pattern is hexadecimal bytes and address tokens, each token standing for
// the two bytes (low, high) of a run-time data address:
//   [%N] [&B] [$S] ...   a name the prelude declares, as it is declared
//   [$S-2] [$S-1]        bytes below one (a string's input header and count)
//   [lit] [lit+6]        the data the statement places itself, and into it
// So "8A 3E [&B] B4 00 CD 10" is mov bh,[&B] and so on.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_state.h"

namespace golden {

// Declared before every case: %N, &B, $S, $T and %W are variables, %K, &K,
// $Q and $N constants; $Q holds "Ala" and $N "PLIK.TXT".
extern const char* const prelude;

struct CodeCase {
  std::string source;  // one statement line without its CR LF; Mazowia bytes as \x escapes
  std::string code;    // the pattern
  std::string data{};  // the literal the statement places, as bytes
  // Data bytes the sizing pass counts for the statement, when they differ
  // from data (a name found only in the emitting pass counts as a literal).
  int sizingData = -1;
};

// A source kc refuses: its exit code, the line printed last, and which pass
// stopped (the emitting pass runs, and writes a .COM, only once the sizing
// pass is through).
struct ErrorCase {
  std::string source;
  int exitCode;
  std::string message;  // what follows "Blad: "
  // The pass that stops, when not the usual one: an undeclared name (error
  // 7) is missed only in the emitting pass, which leaves a partial .COM;
  // every other error stops the sizing pass before a .COM is written.
  std::optional<kc::Pass> pass{};
  // The partial .COM the emitting pass leaves, as hexadecimal pairs, when
  // it is to be checked.
  std::optional<std::string> partialCom{};
};

// A row of a table of error cases, described for its test's name.
struct NamedErrorCase {
  const char* what;
  ErrorCase error;
};

void expectCode(const CodeCase& test);
// The statement after the prelude, as a line.
void expectError(const ErrorCase& test);
// The source as it stands, with no prelude or line end added.
void expectErrorAlone(const ErrorCase& test);

// All cases of a table, each traced with its source.
void expectCodes(const std::vector<CodeCase>& tests);
void expectErrors(const std::vector<ErrorCase>& tests);

}  // namespace golden
