// Splitting a DOS file name into directory, base name and extension.
#pragma once
#include <string>

namespace kc {

struct FileNameParts {
  std::string directory;  // up to and including the last "\", "/" or ":"
  std::string base;       // up to the first "." after it
  std::string extension;  // from that "." on; empty without one
};

// The parts of the whole name (what the host uses).
FileNameParts splitFileName(const std::string& name);

// The parts as kc shows them: the name cut to 79 characters, then the
// directory to 67, the base to 8 and the extension to 4.
FileNameParts splitShownFileName(const std::string& name);

struct OutputName {
  std::string shown;     // e.g. A:\SRC\PROG.COM
  std::string hostPath;  // in the source's directory as it resolves
};

OutputName makeOutputName(const std::string& sourceName);

}  // namespace kc
