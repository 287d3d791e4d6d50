// The converter's whole run: the dialogue, the checks and the copy.
#pragma once

namespace kodmik {

// Takes the four inputs from argv (program name first) and asks on standard
// input for the missing ones; returns the exit code.
int runKodmik(int argc, char** argv);

}  // namespace kodmik
