// libFuzzer target: the input bytes are a source file, compiled in-process
// through both passes, errors and warnings for standard error included, in a
// private temporary directory that is emptied after every input and removed
// at exit. The directory is the current one only while kc runs, so relative
// corpus paths keep working.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "compiler/driver.h"

namespace {

std::filesystem::path workDirectory;
std::FILE* discard = nullptr;
std::FILE* noInput = nullptr;

void removeWorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory, ignored);
}

void emptyWorkDirectory() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(workDirectory, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kc-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) abort();
  workDirectory = pattern;
  std::atexit(removeWorkDirectory);
  discard = std::fopen("/dev/null", "w");
  noInput = std::fopen("/dev/null", "r");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (previous < 0 || ::chdir(workDirectory.c_str()) != 0) abort();
  if (std::FILE* source = std::fopen("F.KCI", "wb")) {
    std::fwrite(data, 1, size, source);
    std::fclose(source);
  }
  kc::DriverIo io;
  io.in = noInput;
  io.out = discard;
  io.diagnostics = discard;
  kc::runCompiler({"F"}, io);
  emptyWorkDirectory();
  if (::fchdir(previous) != 0) abort();
  ::close(previous);
  return 0;
}
