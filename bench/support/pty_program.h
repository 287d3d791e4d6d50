// A program on a pseudo-terminal of its own (80x25, xterm, UTF-8), driven
// as a user drives it: its screen read until a text appears, keys typed.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

class PtyProgram {
public:
  // Starts argv[0] with its arguments in the current directory.
  explicit PtyProgram(const std::vector<std::string>& argv);
  // Ends the program (SIGTERM) if it still runs, reading on until it has gone.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  Clock::time_point startedAt() const { return startedAt_; }
  // Reads until text appears in what was written since the last text
  // waited for; the moment it was read, or none within timeout.
  bool waitFor(std::string_view text, std::chrono::milliseconds timeout, Clock::time_point& at);
  void type(std::string_view keys);
  // Reads until the program has ended; the moment it ended, or none within timeout.
  bool waitForEnd(std::chrono::milliseconds timeout, Clock::time_point& at);

private:
  // One read of what the program wrote, within timeout; false at its end or none.
  bool readSome(std::chrono::milliseconds timeout);
  void answerShapeRequest();

  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  bool answered_ = false;
  std::string seen_;
  size_t searchFrom_ = 0;
  Clock::time_point startedAt_;
};

// The program's path from the benchmark's arguments, else beside the benchmark.
std::string programPath(int argc, char** argv, int index, const char* name);

}  // namespace bench
