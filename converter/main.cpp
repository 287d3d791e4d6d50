#include "converter/kodmik.h"

int main(int argc, char** argv) { return runKodmik(argc, argv); }
