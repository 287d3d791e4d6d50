/*
 * Hands the arguments to the converter once the process is prepared.
 */
#include "common/process_start.h"
#include "converter/kodmik.h"

int main(int argc, char** argv) {
  common::prepareProcess();
  return kodmik::runKodmik(argc, argv);
}
