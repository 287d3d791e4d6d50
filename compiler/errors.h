// Compile errors: one enum of codes, one table of messages (errors.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "compiler/diagnostics.h"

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
  errReadFailed = 22,      // currentWord: the file
  errIncludeCycle = 23,    // currentWord: the file
  errOutputIsSource = 24,  // currentWord: the output name
  errOutOfMemory = 25,
};

// The driver's own conditions, printed without "Blad: ".
inline constexpr int exitSourceNotFound = 1;  // "Nie znalazlem pliku " + sourceName
inline constexpr int exitDiskError = 2;
inline constexpr const char* diskErrorMessage = "Blad dyskowy!";

// How a compilation ends early: the line to print, the exit code, and where
// the diagnostic on standard error points.
struct CompileStop {
  int exitCode;
  std::string line;
  size_t messageStart = 0;  // the message without the "Blad: " of the line
  SourcePoint where;
};

inline constexpr const char* errorPrefix = "Blad: ";

// The line raiseError prints for code, built from the state as it is now.
std::string errorLine(uint8_t code);
// The stop raiseErrorAt throws, for a caller that reports it itself.
CompileStop errorStop(uint8_t code, SourcePoint where);

// Ends the compilation with an exact line of the driver's own, about a file
// (without one, about the .COM).
[[noreturn]] void stopCompilation(int exitCode, std::string line, SourcePoint where = {});

// Ends the compilation: the driver prints "Blad: " and the message, closes the
// files, frees memory and returns the code. Implemented as an internal
// exception caught by the driver. The diagnostic points at the statement
// being compiled, or at where.
[[noreturn]] void raiseError(uint8_t code);
[[noreturn]] void raiseErrorAt(uint8_t code, SourcePoint where);

// Out of memory where no compile's stop can report it: std::bad_alloc, or
// in a build without unwinding, the end of the process.
[[noreturn]] void failForMemory();

#ifdef KOLCAN_NO_UNWIND
// A build without unwinding (WebAssembly) cannot throw the stop: it goes to
// this handler, which finishes the compile's report as the driver's catch
// would, and then the process ends with the stop's exit code. The embedder
// makes a fresh instance for the next compile.
using StopHandler = void (*)(const CompileStop&);
void setStopHandler(StopHandler handler);
#endif

}  // namespace kc
