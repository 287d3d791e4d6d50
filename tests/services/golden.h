// Golden cases for single statements: each line is compiled after a fixed
// prelude of declarations whose data lies at known offsets, and the code is
// compared byte for byte with a pattern such as "8A 3E [&B] B4 00 CD 10".
// In a pattern, [name] stands for the two address bytes of a prelude symbol
// and [lit] or [lit+N] for those of the data the statement places itself.
#pragma once
#include <string>

namespace golden {

// Declarations in front of every case; they place data only.
extern const char* const prelude;

struct Case {
  std::string line;  // the statement line, Mazowia bytes as \x escapes
  std::string code;  // the pattern of the expected code
  std::string data = {};  // the bytes the statement places after the prelude's data
};

struct ErrorCase {
  std::string line;
  int exitCode;
  std::string message;  // after "Blad: "
};

// Checks one case: exit code 0, the code, the placed data, and that the
// sizing pass counted the statement as long as the emitting pass wrote it.
void expectCase(const Case& c);
void expectError(const ErrorCase& c);

}  // namespace golden
