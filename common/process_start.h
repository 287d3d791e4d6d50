// What every program of the toolchain does first thing in main.
#pragma once

namespace common {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes a standard handle's place (and gets
// its console text), and ignores SIGXFSZ, so that a file-size limit makes a
// write fail with EFBIG, reported like a full disk, instead of killing the
// program halfway through a file. Call it before anything else, in kc,
// kodmik, kcedit and kcrun alike.
void prepareProcess();

}  // namespace common
