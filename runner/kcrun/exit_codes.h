// kcrun's own outcomes and their exit codes; a program that ends by itself
// gives its own code (0-255) instead.
#pragma once

namespace runner {

struct OwnExit {
  int code;
  const char* meaning;
};

// A divide overflow and a Ctrl-C that DOS ends a program at give what a
// shell gives for a Linux program ended by SIGFPE or SIGINT.
inline constexpr int exitBreak = 130, exitDivideOverflow = 136;
inline constexpr int exitUsage = 250, exitCannotRun = 251, exitFault = 252, exitInputEnded = 253, exitUserStop = 254,
                     exitInstructionLimit = 255;

inline constexpr OwnExit ownExits[] = {
    {exitBreak, "Ctrl-C ended the program (DOS's own INT 23h handler)"},
    {exitDivideOverflow, "a divide overflow ended the program (\"Divide overflow\")"},
    {exitUsage, "the command line is wrong"},
    {exitCannotRun, "the file could not be run (missing, unreadable, a directory, empty, above 65,280 bytes)"},
    {exitFault,
     "a fault stopped the program (an interrupt or function not offered, an illegal or unsupported instruction, HLT "
     "with interrupts off)"},
    {exitInputEnded, "piped input ended while the program waited for a key"},
    {exitUserStop, "Ctrl-C pressed three times within a second"},
    {exitInstructionLimit, "--max-instructions ran out"},
};

}  // namespace runner
