// kcrun started as a process, as a user starts it: arguments, standard
// input from bytes, standard output and error caught.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace runnertest {

struct KcrunRun {
  int exitCode = -1;
  std::string out, err;
  // The process's peak memory (at least the caller's own at the spawn).
  long maxResidentKilobytes = 0;
};

// stdoutPath: where standard output goes instead of a file read back (/dev/full).
KcrunRun runKcrun(const std::vector<std::string>& args, const std::string& input,
                  const std::filesystem::path& directory, const std::string& stdoutPath = {});

// kcrun on a terminal of its own (a pseudo-terminal of 100x30): typed is
// written at once after a moment. Its exit code; -1 when it did not end
// within five seconds.
int runKcrunOnTerminal(const std::vector<std::string>& args, const std::filesystem::path& directory,
                       const std::string& typed);

// A shell command line run in directory, with $KCRUN naming kcrun: pipes
// and closed descriptors as a script has them. Its exit status.
int runShell(const std::string& line, const std::filesystem::path& directory);

}  // namespace runnertest
