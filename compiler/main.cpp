#include <cstdio>
#include <exception>

#include "common/process_start.h"
#include "compiler/driver.h"
#include "compiler/errors.h"

int main(int argc, char** argv) {
  common::prepareProcess();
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
