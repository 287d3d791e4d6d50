// Compile errors: one enum of codes, one table of messages (errors.cpp).
#pragma once
#include <cstdint>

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
};

// Ends the compilation: the driver prints "Blad: " and the message, closes the
// files, frees memory and returns the code. Implemented as an internal
// exception caught by the driver.
[[noreturn]] void raiseError(uint8_t code);

}  // namespace kc
