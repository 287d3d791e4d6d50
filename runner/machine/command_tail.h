// The command tail the PSP holds at 80h, made of kcrun's arguments.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// A blank and the words joined by blanks, Polish letters of UTF-8 as
// Mazowia bytes, cut to 126 characters, then a CR.
std::string commandTail(const std::vector<std::string>& arguments);
// The FCB DOS parses a word into (PSP 5Ch and 6Ch): the drive (0 the
// current, 1 A:) and the name and extension blank-filled in upper case, a
// * filling the rest of its field with ?. Twelve bytes.
std::string fcbOf(const std::string& word);
// The Mazowia byte of a Polish letter written as two bytes of UTF-8.
std::optional<uint8_t> polishLetterOfUtf8(uint8_t lead, uint8_t trail);

}  // namespace runner
