// Golden code patterns: hexadecimal bytes and address tokens, each token
// standing for the two bytes (low, high) of a run-time data address. The
// code starts at 100h and its data follows it at once, as kc places them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "tests/compiler/support/compile_run.h"

namespace kctest {

// The data-area offset an address token stands for; an unknown token is
// reported there as a test failure.
using DataOffsetOf = std::function<uint16_t(const std::string& token)>;

// The pattern as bytes; every word that starts with tokenStart is an address token.
Bytes expandCodePattern(const std::string& pattern, char tokenStart, const DataOffsetOf& dataOffsetOf);

}  // namespace kctest
