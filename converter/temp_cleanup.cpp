/*
 * Keeps one path in an atomic pointer, which the signal handler reads to delete that file before
 * the process dies. SignalBlock holds the same three signals back while the path and the disk are
 * changed together.
 */
#include "converter/temp_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int cleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const char*> pendingTempFile{nullptr};

void removeTempAndDie(int sig) {
  // Only async-signal-safe calls may be made in a handler; unlink and raise are both such.
  if (const char* path = pendingTempFile.load()) unlink(path);
  // SA_RESETHAND restored the default action; it takes effect when we return.
  raise(sig);
}

sigset_t cleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : cleanupSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void installTempFileCleanup() {
  for (int sig : cleanupSignals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removeTempAndDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

void registerTempFile(const char* path) { pendingTempFile.store(path); }

SignalBlock::SignalBlock() {
  sigset_t set = cleanupSignalSet();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

SignalBlock::~SignalBlock() {
  // Puts back the saved mask instead of unblocking, so the end of an inner block leaves an outer
  // one in force.
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}
