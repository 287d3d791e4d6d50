// Code page numbers as given on the command line or typed at the console.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace kodmik {

// A number as convertNumber reads it, kept as its low 16 bits, signed.
std::optional<int16_t> convertPageNumber(std::string_view text);

// Reads the answer to a number question: skips blanks and empty lines, takes
// the next word (up to 32 characters) and drops the rest of its line. A word
// that is no number counts as 0; nothing is returned at end of input.
std::optional<int16_t> readConsoleNumber(std::FILE* in);

}  // namespace kodmik
