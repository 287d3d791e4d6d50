/*
 * Starts kcrun, or a shell line that can call it, as a child process and reduces its wait status
 * to one exit code. Either the streams are files, read back once the child has ended, or the child
 * gets a pseudo-terminal that is drained under a time limit; the shell line keeps the caller's own
 * streams. Each way reaps its child before returning.
 */
#include "tests/runner/support/kcrun_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "tests/support/test_files.h"

extern char** environ;

namespace runnertest {

namespace {

std::vector<std::string> kcrunWords(const std::vector<std::string>& args) {
  std::vector<std::string> words = {KCRUN_PATH};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// The words as exec takes them; they must outlive the pointers.
std::vector<char*> argvOf(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

KcrunRun runKcrun(const std::vector<std::string>& args, const std::string& input,
                  const std::filesystem::path& directory, const std::string& stdoutPath) {
  kolcantest::TempDirectory streams("kcrun-streams");
  const std::string in = (streams.path() / "in").string(),
                    out = stdoutPath.empty() ? (streams.path() / "out").string() : stdoutPath,
                    err = (streams.path() / "err").string();
  kolcantest::writeWholeFile(in, input);
  std::vector<std::string> words = kcrunWords(args);
  std::vector<char*> argv = argvOf(words);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added, so a relative stdoutPath is opened from the
  // caller's directory, before the change to the child's own.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = 0;
  KcrunRun run;
  if (posix_spawn(&child, KCRUN_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage = {};
    wait4(child, &status, 0, &usage);
    // A child ended by a signal gives 128 plus the signal's number, as in a shell: SIGKILL (9)
    // gives 137. When the spawn fails, exitCode keeps its initial -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxResidentKilobytes = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutPath.empty()) run.out = kolcantest::readWholeFile(out);
  run.err = kolcantest::readWholeFile(err);
  return run;
}

namespace {

// Reads what kcrun shows until it ends or the time is up; its wait status.
std::optional<int> waitReading(int master, pid_t child, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < end) {
    struct pollfd p = {master, POLLIN, 0};
    char bytes[4096];
    // The bytes are dropped, but they must be read: a child writing to a full terminal buffer
    // would block and never end. The 20 ms limit lets the loop look at the child even while it is
    // silent.
    if (poll(&p, 1, 20) > 0) {
      [[maybe_unused]] ssize_t n = read(master, bytes, sizeof bytes);
    }
    int status = 0;
    // The child is reaped once its status is returned, so the caller must not kill it or wait for
    // it after that.
    if (waitpid(child, &status, WNOHANG) == child) return status;
  }
  return std::nullopt;
}

}  // namespace

int runKcrunOnTerminal(const std::vector<std::string>& args, const std::filesystem::path& directory,
                       const std::string& typed) {
  std::vector<std::string> words = kcrunWords(args);
  std::vector<char*> argv = argvOf(words);
  struct winsize size = {30, 100, 0, 0};
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return -1;
  if (child == 0) {
    if (chdir(directory.c_str()) == 0) execv(KCRUN_PATH, argv.data());
    // _exit leaves the forked copy without running the parent's exit handlers or flushing its
    // copied stdio buffers.
    _exit(127);
  }
  std::optional<int> status = waitReading(master, child, std::chrono::milliseconds(300));
  if (!status) {
    [[maybe_unused]] ssize_t n = write(master, typed.data(), typed.size());
    status = waitReading(master, child, std::chrono::seconds(5));
  }
  if (!status) {
    // Only an empty status leads here, so the child has not been reaped yet; the wait after the
    // kill leaves no zombie.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(master);
  return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

int runShell(const std::string& line, const std::filesystem::path& directory) {
  setenv("KCRUN", KCRUN_PATH, 1);
  std::vector<std::string> words = {"/bin/sh", "-c", line};
  std::vector<char*> argv = argvOf(words);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = 0;
  // Stays -1 when the spawn fails: its low seven bits are all set, which WIFEXITED does not take
  // for a normal exit, so the function returns -1.
  int status = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(child, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace runnertest
