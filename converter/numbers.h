// Code page numbers as given on the command line or typed at the console.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

// Leading blanks, an optional "+" or "-", then decimal digits or "$" and
// hexadecimal digits, and nothing after. Nothing when the text is no number
// or its value does not fit 32 bits; otherwise the low 16 bits, signed.
std::optional<int16_t> convertNumber(std::string_view text);

// Reads the answer to a number question: skips blanks and empty lines, takes
// the next word (up to 32 characters) and drops the rest of its line. A word
// that is no number counts as 0; nothing is returned at end of input.
std::optional<int16_t> readConsoleNumber(std::FILE* in);
