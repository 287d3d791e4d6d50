// Runs the kodmik program in a scratch directory of its own.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

struct RunResult {
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string output;  // everything written to standard output
};

struct RunOptions {
  std::optional<std::string> input;  // standard input; none: /dev/null
  mode_t umask = 022;
  std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE, to provoke a write error
  // Standard output: a file that already holds this text, appended to as `>>` does.
  std::optional<std::string> appendToOutput;
};

inline RunOptions typing(const std::string& input) {
  RunOptions options;
  options.input = input;
  return options;
}

class KodmikDir {
public:
  KodmikDir();

  RunResult run(const std::vector<std::string>& args, const RunOptions& options = {}) const;

  // Starts kodmik with its standard input on a pipe; returns the pid and the
  // pipe's writing end. Its standard output and error go to files (printed,
  // errorText).
  pid_t start(const std::vector<std::string>& args, int& inputPipe) const;
  std::string printed() const { return kolcantest::readWholeFile(root_ + "/stdout"); }
  std::string errorText() const { return kolcantest::readWholeFile(root_ + "/stderr"); }
  static RunResult wait(pid_t pid);

  std::string path(const std::string& name) const { return work_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  std::set<std::string> entries(const std::string& subdir = "") const;

private:
  pid_t spawn(const std::vector<std::string>& args, int inputFd, int outputFd, const RunOptions& options,
              int errorFd = -1) const;

  kolcantest::TempDirectory directory_{"kodmik-test"};
  std::string root_;
  std::string work_;  // the program's current directory
};

// Polls until done() holds or 20 seconds have passed; whether it held.
bool waitUntil(const std::function<bool()>& done);

// Whether the process holds a regular file open whose bytes start with
// `prefix`: a way to see its output being written, even into a file that
// has no name.
bool holdsFileStartingWith(pid_t pid, const std::string& prefix);
