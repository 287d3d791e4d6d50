#include <csignal>
#include <cstdio>
#include <exception>

#include "compiler/driver.h"
#include "compiler/errors.h"

int main(int argc, char** argv) {
  // A file-size limit makes the .COM write fail with EFBIG, reported as a
  // disk error, instead of killing kc halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    kc::DriverIo io;
    io.diagnostics = stderr;
    return kc::runCompiler(std::vector<std::string>(argv + 1, argv + argc), io);
  } catch (...) {
    // Only an allocation failure before the compile state exists gets here.
    std::puts("Blad: Brak pamieci");
    return kc::errOutOfMemory;
  }
}
