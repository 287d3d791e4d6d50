/*
 * Runs the converter as a child process in a scratch directory and reports how it ended and what
 * it printed. Both ways of running go through spawn: run feeds input from a file and waits, while
 * start returns at once, leaving the caller to close the pipe and pass the pid to wait. The
 * captured streams lie in root_, beside the work directory, so entries() doesn't list them. run
 * and start share one stdout file, so each call replaces the text of the last.
 */
#include "kodmik_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/support/child_status.h"

KodmikDir::KodmikDir() : root_(directory_.path().string()), work_(root_ + "/work") {
  std::filesystem::create_directory(work_);
}

void KodmikDir::write(const std::string& name, const std::string& bytes) const {
  kolcantest::writeWholeFile(path(name), bytes);
}

std::string KodmikDir::read(const std::string& name) const { return kolcantest::readWholeFile(path(name)); }

std::set<std::string> KodmikDir::entries(const std::string& subdir) const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(subdir.empty() ? work_ : path(subdir)))
    names.insert(entry.path().filename().string());
  return names;
}

pid_t KodmikDir::spawn(const std::vector<std::string>& args, int inputFd, int outputFd, const RunOptions& options,
                       int errorFd) const {
  // Everything past the next line runs in the child, which must leave through execv or _exit:
  // returning would carry on the test in a second process.
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(work_.c_str()) != 0) _exit(126);
  umask(options.umask);
  rlimit noCore{0, 0};  // a signal that dumps core leaves no file beside the ones a test counts
  setrlimit(RLIMIT_CORE, &noCore);
  // Resource limits survive execv. A write past this one raises SIGXFSZ, or fails with EFBIG if
  // the program ignores that signal.
  if (options.fileSizeLimit) {
    rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit), static_cast<rlim_t>(*options.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The copies dup2 makes lack the close-on-exec flag, so they outlive execv while the originals
  // close.
  dup2(inputFd, STDIN_FILENO);
  dup2(outputFd, STDOUT_FILENO);
  if (errorFd >= 0) dup2(errorFd, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(KODMIK_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(KODMIK_PATH, argv.data());
  _exit(127);
}

RunResult KodmikDir::run(const std::vector<std::string>& args, const RunOptions& options) const {
  std::string inputPath = options.input ? root_ + "/stdin" : "/dev/null";
  if (options.input) kolcantest::writeWholeFile(inputPath, *options.input);
  std::string outputPath = root_ + "/stdout";
  // The open below neither creates nor truncates, so this does both. With appendToOutput "ab" and
  // a program printing "c", the result's output is "abc".
  kolcantest::writeWholeFile(outputPath, options.appendToOutput.value_or(""));
  int inputFd = open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
  int outputFd = open(outputPath.c_str(), O_WRONLY | (options.appendToOutput ? O_APPEND : 0) | O_CLOEXEC);
  pid_t pid = spawn(args, inputFd, outputFd, options);
  close(inputFd);
  close(outputFd);
  RunResult result = wait(pid);
  result.output = kolcantest::readWholeFile(outputPath);
  return result;
}

pid_t KodmikDir::start(const std::vector<std::string>& args, int& inputPipe) const {
  int fds[2];
  // Without close-on-exec the child would inherit the writing end too and never see end of input.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  int outputFd = open((root_ + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int errorFd = open((root_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = spawn(args, fds[0], outputFd, {}, errorFd);
  close(fds[0]);
  close(outputFd);
  close(errorFd);
  inputPipe = fds[1];
  return pid;
}

RunResult KodmikDir::wait(pid_t pid) {
  RunResult result;
  int status = kolcantest::waitForChild(pid);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

bool waitUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool holdsFileStartingWith(pid_t pid, const std::string& prefix) {
  std::error_code error;
  // If the process is gone, error is set and the loop has no entries.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    struct stat st;
    // Only regular files: opening its input FIFO here would take its bytes.
    if (stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    std::string start(prefix.size(), '\0');
    // A file still shorter than the prefix gives a short read and no match, so a caller can poll
    // again.
    bool starts =
        fd >= 0 && pread(fd, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size()) && start == prefix;
    if (fd >= 0) close(fd);
    if (starts) return true;
  }
  return false;
}
