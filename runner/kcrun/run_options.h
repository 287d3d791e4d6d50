// kcrun's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct KcrunOptions {
  std::string program;
  std::vector<std::string> arguments;  // the command tail
  std::string root;                    // drive C:; empty: the program's directory
  std::string dumpScreen;
  std::optional<uint32_t> ticks;
  uint64_t maxInstructions = 0;
  bool trace = false;              // --trace: the DOS and BIOS calls
  bool traceInstructions = false;  // --trace=cpu: every instruction
  bool text = false;               // --text: pipes and files as UTF-8 text with Linux line ends
  bool help = false, version = false;
};

// Options come before the program; everything after it is its command tail.
bool parseOptions(const std::vector<std::string>& args, KcrunOptions& options, std::string& error);
std::string helpText();

}  // namespace runner
