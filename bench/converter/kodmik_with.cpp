// kodmik_with WAY ARGS...: kodmik, translating the way named (see
// kodmik::blockTranslators) instead of the fastest this processor has.
#include <cstdio>

#include "common/process_start.h"
#include "converter/kodmik.h"
#include "converter/translation.h"

int main(int argc, char** argv) {
    common::prepareProcess();
    if (argc < 2 || !kodmik::useBlockTranslator(argv[1])) {
        std::fprintf(stderr, "usage: kodmik_with WAY ARGS... (WAY: a translation this processor has)\n");
        return 64;
    }
    argv[1] = argv[0];
    return kodmik::runKodmik(argc - 1, argv + 1);
}
