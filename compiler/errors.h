// Compile errors: one enum of codes, one table of messages (errors.cpp).
#pragma once
#include <cstdint>
#include <string>

namespace kc {

enum ErrorCode : uint8_t {
  errUnknownCommand = 1,    // "Nieznana komenda "<currentWord>""
  errNotByte = 2,           // numberText " nie jest liczba 0-255"
  errNotWord = 3,           // numberText " nie jest liczba 0-65535"
  errBadParameter = 4,      // "Zly parametr w poleceniu " currentWord
  errMissingParameter = 5,  // "Brak parametru w poleceniu " currentWord
  errNoLabel = 6,
  errNoVariable = 7,
  errBadVariableType = 8,
  errLabelExists = 9,
  errVariableExists = 10,
  errConstantExists = 11,
  errProcedureExists = 12,
  errNoProcedure = 13,
  errNoFile = 14,
  errConfigFile = 15,
  // Codes above 15 are this implementation's own (listed in the README).
  errTooManyLabels = 16,
  errTooManyVariables = 17,
  errTooManyConstants = 18,
  errTooManyProcedures = 19,
  errProcedureNotClosed = 20,  // currentWord: the procedure
  errProgramTooLarge = 21,
  errReadFailed = 22,          // currentWord: the file
  errIncludeCycle = 23,        // currentWord: the file
  errOutputIsSource = 24,      // currentWord: the output name
  errOutOfMemory = 25,
};

// The driver's own conditions, printed without "Blad: ".
inline constexpr int exitSourceNotFound = 1;  // "Nie znalazlem pliku " + sourceName
inline constexpr int exitDiskError = 2;
inline constexpr const char* diskErrorMessage = "Blad dyskowy!";

// How a compilation ends early: the line to print and the exit code.
struct CompileStop {
  int exitCode;
  std::string line;
};

// The line raiseError prints for code, built from the state as it is now.
std::string errorLine(uint8_t code);

// Ends the compilation with an exact line of the driver's own.
[[noreturn]] void stopCompilation(int exitCode, std::string line);

// Ends the compilation: the driver prints "Blad: " and the message, closes the
// files, frees memory and returns the code. Implemented as an internal
// exception caught by the driver.
[[noreturn]] void raiseError(uint8_t code);

}  // namespace kc
