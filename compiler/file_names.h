// Splitting a DOS file name into directory, base name and extension, and the
// .COM name made from a source name.
#pragma once
#include <string>

namespace kc {

struct FileNameParts {
  std::string directory;  // up to and including the last "\", "/" or ":"
  std::string base;       // up to the first "." after it, at most 8 characters
  std::string extension;  // from that "." on, at most 4; empty without one
};

// The directory is kept whole: cutting a host path would name another
// directory.
FileNameParts splitFileName(const std::string& name);

struct OutputName {
  std::string shown;     // e.g. A:\SRC\PROG.COM
  std::string hostPath;  // the same name in the source's directory as it resolves
};

// The one place the .COM name is made, so the name printed is the file written.
OutputName makeOutputName(const std::string& sourceName);

}  // namespace kc
