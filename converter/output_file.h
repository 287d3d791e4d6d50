// Where the converted bytes go. A regular file, new or existing, is replaced
// through the one replacement helper (common/file_replace.h): a failed run
// leaves it as it was, it keeps its mode, owner, group and links, and the
// input may be the output. Standard output, a name for one of the program's
// open descriptors (/dev/stdout, /dev/fd/N) and files that are not regular
// (terminals, pipes, devices) are written directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_replace.h"

namespace kodmik {

class OutputFile {
public:
  OutputFile() = default;
  ~OutputFile();  // an output never committed leaves the named file as it was
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares the output for `name` (empty: standard output): cannotCreate
  // for a directory, a missing directory, a file the user may not write;
  // writeFailed when the copy of the old content could not be written.
  common::ReplaceStatus open(const std::string& name);

  // What to read the input through when inputFd may be this very file.
  int inputReader(int inputFd) const { return replacing_ ? replacement_.readerFor(inputFd) : inputFd; }

  // Whether the output is written straight into the regular file open as fd
  // (standard output appending to the input, say).
  bool writesDirectlyInto(int fd) const;

  // Writes all n bytes; false on a write error.
  bool write(const uint8_t* data, size_t n);

  // Finishes the output and puts it in place of the named file; false on error.
  bool commit();

  // Gives up: the named file is as it was (see keptCopy when it could not be).
  void cancel() { replacement_.cancel(); }

  // Set when a failed write could not be undone: the copy with the old text.
  const std::string& keptCopy() const { return replacement_.keptCopy(); }
  // Set when open was refused because a killed run's copy of the old text
  // is still beside the file.
  const std::string& leftCopy() const { return replacement_.leftCopy(); }

private:
  common::ReplaceStatus openDirect(const std::string& path);

  int directFd_ = -1;
  bool ownsFd_ = false;
  bool replacing_ = false;
  common::FileReplacement replacement_;
};

}  // namespace kodmik
