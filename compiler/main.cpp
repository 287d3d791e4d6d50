#include <cstdio>
#include <exception>

#include "compiler/driver.h"
#include "compiler/errors.h"

int main(int argc, char** argv) {
  try {
    return kc::runCompiler(std::vector<std::string>(argv + 1, argv + argc), kc::DriverIo{});
  } catch (...) {
    // Only an allocation failure before the compile state exists gets here.
    std::puts("Blad: Brak pamieci");
    return kc::errOutOfMemory;
  }
}
