// libFuzzer target: the input bytes are a source file, compiled in-process
// through both passes, errors and warnings for standard error included, in a
// private temporary directory that is emptied after every input and removed
// at exit. The directory is the current one only while kc runs, so relative
// corpus paths keep working. Each input is compiled twice: by the general
// reader, one byte at a time, and by the quick readers (masks, 16-byte
// scans, whole lines and the emitting pass's replay); what the two print and
// write must be the same.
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

// What one compilation printed, reported and wrote.
struct Compiled {
  int exitCode;
  std::string printed, diagnostics, com;
  bool operator==(const Compiled&) const = default;
};

std::string textOf(char* buffer, size_t size) {
  std::string text(buffer ? buffer : "", size);
  std::free(buffer);
  return text;
}

Compiled compile(kc::Reader reader) {
  char *printed = nullptr, *diagnostics = nullptr;
  size_t printedSize = 0, diagnosticsSize = 0;
  std::FILE* out = open_memstream(&printed, &printedSize);
  std::FILE* errors = open_memstream(&diagnostics, &diagnosticsSize);
  if (!out || !errors) abort();
  kc::DriverIo io;
  io.in = noInput;
  io.out = out;
  io.diagnostics = errors;
  io.reader = reader;
  const int exitCode = kc::runCompiler({"F"}, io);
  std::fclose(out);
  std::fclose(errors);
  std::string com;
  if (std::FILE* written = std::fopen("F.COM", "rb")) {
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, written)) != 0;) com.append(chunk, got);
    std::fclose(written);
    std::remove("F.COM");
  }
  return {exitCode, textOf(printed, printedSize), textOf(diagnostics, diagnosticsSize), com};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kc-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) abort();
  workDirectory = pattern;
  std::atexit(removeWorkDirectory);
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
  const Compiled general = compile(kc::Reader::general);
  const Compiled quick = compile(kc::Reader::quick);
  emptyWorkDirectory();
  if (::fchdir(previous) != 0) abort();
  ::close(previous);
  if (!(general == quick)) {
    std::fprintf(stderr, "kc_fuzz: the general and the quick readers' compilations differ (exit %d/%d)%s%s%s\n",
                 general.exitCode, quick.exitCode, general.printed != quick.printed ? ", in what they print" : "",
                 general.diagnostics != quick.diagnostics ? ", in their diagnostics" : "",
                 general.com != quick.com ? ", in the .COM" : "");
    abort();
  }
  return 0;
}
