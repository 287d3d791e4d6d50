#include "bench/support/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench {

PtyProgram::PtyProgram(const std::vector<std::string>& argv) {
  winsize size{25, 80, 0, 0};
  startedAt_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ != 0) return;
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

PtyProgram::~PtyProgram() {
  if (pid_ <= 0) return;
  if (!reaped_) {
    kill(pid_, SIGTERM);
    // read on, so the program never blocks on a full terminal while it ends
    while (readSome(std::chrono::milliseconds(200))) {
    }
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

bool PtyProgram::readSome(std::chrono::milliseconds timeout) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  seen_.append(buffer, static_cast<size_t>(n));
  answerShapeRequest();
  return true;
}

// Answers the cursor shape request as xterm does: a program that waits for
// the answer as it ends would otherwise idle there, and the next start
// would find a cooler machine than after one that ends at once.
void PtyProgram::answerShapeRequest() {
  constexpr std::string_view request = "\x1BP$q q\x1B\\", answer = "\x1BP1$r2 q\x1B\\";
  if (answered_ || seen_.find(request) == std::string::npos) return;
  answered_ = write(master_, answer.data(), answer.size()) > 0;
}

bool PtyProgram::waitFor(std::string_view text, std::chrono::milliseconds timeout, Clock::time_point& at) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (const size_t found = seen_.find(text, searchFrom_); found != std::string::npos) {
      at = Clock::now();
      searchFrom_ = found + text.size();
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !readSome(left)) return false;
  }
}

void PtyProgram::type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n <= 0) return;
    keys.remove_prefix(static_cast<size_t>(n));
  }
}

bool PtyProgram::waitForEnd(std::chrono::milliseconds timeout, Clock::time_point& at) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      at = Clock::now();
      reaped_ = true;
      return true;
    }
    // the end shows as the terminal's hang-up: poll returns at once then
    if (!readSome(std::chrono::milliseconds(1))) usleep(200);
  }
  return false;
}

std::string programPath(int argc, char** argv, int index, const char* name) {
  if (argc > index) return std::filesystem::absolute(argv[index]).string();
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

}  // namespace bench
