#include "common/replace_cleanup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/posix_files.h"

namespace common {

namespace {

// What a shell, a terminal or kill sends to end a program (SIGQUIT: Ctrl-\).
constexpr int cleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr char keptCopyNote[] = "Stara tresc pliku zostala w ";

static_assert(std::atomic<off_t>::is_always_lock_free);
static_assert(std::atomic<const PendingReplacement*>::is_always_lock_free);

std::atomic<const PendingReplacement*> registered{nullptr};

sigset_t cleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : cleanupSignals) sigaddset(&set, sig);
  return set;
}

// Writes the copy's first `end` bytes back over the file and cuts the file
// to its old size. Only the bytes that may have changed are written, so a
// file-size limit that stopped the new content does not stop the restore.
bool restoreFromCopy(const PendingReplacement& p) {
  static char block[1 << 16];  // static: usable from a signal handler
  off_t end = std::min(p.dirtyEnd.load(), p.oldSize);
  if (::lseek(p.copyFd, 0, SEEK_SET) != 0 || ::lseek(p.fileFd, 0, SEEK_SET) != 0) return false;
  for (off_t done = 0; done < end;) {
    ssize_t got = readSome(p.copyFd, block, static_cast<size_t>(std::min<off_t>(sizeof block, end - done)));
    if (got <= 0 || !writeAll(p.fileFd, block, static_cast<size_t>(got))) return false;
    done += got;
  }
  return ::ftruncate(p.fileFd, p.oldSize) == 0;
}

void writeToStderr(const char* text) { writeAll(STDERR_FILENO, text, std::strlen(text)); }

void undoAndDie(int sig) {
  if (const PendingReplacement* pending = registered.exchange(nullptr); pending && !undoPendingReplacement(*pending))
    tellKeptCopy(pending->temporary);
  // SA_RESETHAND restored the default action; it takes effect when we return.
  ::raise(sig);
}

}  // namespace

bool undoPendingReplacement(const PendingReplacement& p) {
  bool inPlace = p.fileFd >= 0;
  if (inPlace && !restoreFromCopy(p)) return false;
  if (p.temporary) ::unlink(p.temporary);
  return true;
}

void tellKeptCopy(const char* path) {
  writeToStderr(keptCopyNote);
  writeToStderr(path);
  writeToStderr("\n");
}

void registerPendingReplacement(const PendingReplacement* pending) { registered.store(pending); }

void installReplaceCleanup() {
  for (int sig : cleanupSignals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = undoAndDie;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = cleanupSignalSet();  // one undo at a time
    sigaction(sig, &action, nullptr);
  }
}

SignalBlock::SignalBlock() {
  sigset_t set = cleanupSignalSet();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

SignalBlock::~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace common
