// Where the converted bytes go. A regular file, new or existing, is written
// as a temporary file in its directory that takes the name only when the
// copy is complete, so a failed run never empties it and the input may be
// the output. Standard output and other files that are not regular
// (terminals, pipes, devices) are written directly.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an output never committed leaves the named file as it was
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares the output for `name` (empty: standard output). False when it
  // cannot be created there: a directory, a missing directory, no access.
  bool open(const std::string& name);

  // Writes all n bytes; false on a write error.
  bool write(const uint8_t* data, size_t n);

  // Finishes the output and puts it in place of the named file; false on error.
  bool commit();

 private:
  bool openDirect(const std::string& path);
  bool openTemporary(const std::string& target, mode_t mode);
  void removeTemporary();

  int fd_ = -1;
  bool ownsFd_ = false;
  std::string tempPath_;  // registered for removal on a signal while not empty
  std::string targetPath_;
};
