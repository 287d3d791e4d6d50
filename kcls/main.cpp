// kcls: the Kolcan language server, on standard input and output.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "common/process_start.h"
#include "kcls/server.h"

namespace {

constexpr const char* usage =
    "Uzycie: kcls [--version | --help]\n"
    "Serwer jezyka Kolcan (Language Server Protocol) na standardowym wejsciu i wyjsciu.\n";

}  // namespace

int main(int argc, char** argv) {
  common::prepareProcess();
  // Every change makes and frees a few blocks of the source's size; from
  // the heap they would leave it ever more cut up over a long session, so
  // each one is mapped on its own and given back whole.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("kcls %s\n", KOLCAN_VERSION);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    std::fprintf(stderr, "kcls: nieznana opcja %s\n%s", argv[1], usage);
    return 2;
  }
  try {
    return kcls::Server(0, 1).run();
  } catch (const std::bad_alloc&) {
    std::fputs("kcls: Brak pamieci!\n", stderr);
    return 3;
  }
}
