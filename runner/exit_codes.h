// kcrun's own outcomes and their exit codes; a program that ends by itself
// gives its own code (0-255) instead.
#pragma once

namespace runner {

struct OwnExit {
  int code;
  const char* meaning;
};

inline constexpr int exitUsage = 250, exitCannotRun = 251, exitFault = 252, exitInputEnded = 253,
                     exitUserStop = 254, exitInstructionLimit = 255;

inline constexpr OwnExit ownExits[] = {
    {exitUsage, "the command line is wrong"},
    {exitCannotRun, "the file could not be run (missing, unreadable, not a .COM)"},
    {exitFault, "a fault stopped the program (an interrupt or function not offered, an illegal instruction, memory)"},
    {exitInputEnded, "piped input ended while the program waited for a key"},
    {exitUserStop, "Ctrl-C pressed three times within a second"},
    {exitInstructionLimit, "--max-instructions ran out"},
};

}  // namespace runner
