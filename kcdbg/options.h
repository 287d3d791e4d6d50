// kcdbg's command line: options, then the source and the program's own arguments.
#pragma once
#include <string>
#include <vector>

namespace kcdbg {

struct Options {
  std::string source;
  std::vector<std::string> arguments;  // the program's command tail
  std::string root;                    // drive C:; empty: the source's directory
  bool help = false, version = false;
};

// False with error set when the command line is wrong.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string helpText();

}  // namespace kcdbg
