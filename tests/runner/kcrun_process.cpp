/*
 * Runs the kcrun binary as a child process whose three standard streams are files, waits for it to
 * end, then reads the results back. Files in place of pipes mean that large output cannot block
 * the child while the parent waits.
 */
#include "tests/runner/kcrun_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_files.h"

extern char** environ;

namespace runnertest {

KcrunRun runKcrun(const std::vector<std::string>& args, const std::string& input,
                  const std::filesystem::path& directory, const std::string& stdoutPath) {
  // Kept apart from the child's working directory, so the program under test does not find the
  // stream files there.
  kolcantest::TempDirectory streams("kcrun-streams");
  const std::string in = (streams.path() / "in").string(),
                    out = stdoutPath.empty() ? (streams.path() / "out").string() : stdoutPath,
                    err = (streams.path() / "err").string();
  kolcantest::writeWholeFile(in, input);
  std::vector<std::string> words = {KCRUN_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, which must stay unchanged until the spawn.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Actions run in the order added, so a relative stdoutPath is opened from the caller's
  // directory, before this change.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = 0;
  KcrunRun run;
  if (posix_spawn(&child, KCRUN_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage = {};
    wait4(child, &status, 0, &usage);
    // Death by a signal is reported as shells do: signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxResidentKilobytes = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutPath.empty()) run.out = kolcantest::readWholeFile(out);
  run.err = kolcantest::readWholeFile(err);
  return run;
}

}  // namespace runnertest
