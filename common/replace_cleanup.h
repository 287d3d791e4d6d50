// Undoing a file replacement that is still in progress, from the code that
// gave up on it or from a signal handler: the half-written temporary file
// is removed, or a file being rewritten in place gets its old bytes back
// from the copy. Everything here is async-signal-safe.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <atomic>

namespace common {

// What undoing one replacement needs, in plain fields a handler can use.
struct PendingReplacement {
  const char* temporary = nullptr;  // removed: the new content, or the copy once restored
  // Writing in place: the file and the copy of its old content.
  int fileFd = -1;
  int copyFd = -1;
  off_t oldSize = 0;
  std::atomic<off_t> dirtyEnd{0};  // the file's bytes before this may differ from the copy
};

// Restores the file from the copy, or removes the temporary file. False
// when the file could not be restored: the copy is then kept where it is,
// the only whole old text left.
bool undoPendingReplacement(const PendingReplacement& pending);

// The replacement that the signal handlers undo; nullptr for none. Call
// with the signals blocked (see SignalBlock).
void registerPendingReplacement(const PendingReplacement* pending);

// Installs handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT (signals the caller
// ignores stay ignored) that undo the registered replacement, say on
// standard error where a copy that had to be kept is, and end the process
// by the same signal. For programs without signal handling of their own.
void installReplaceCleanup();

// Says on standard error where the copy that had to be kept is.
void tellKeptCopy(const char* path);

// Holds those signals back while a replacement changes state,
// so the registration never lags behind the disk.
class SignalBlock {
public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

private:
  sigset_t saved_;
};

}  // namespace common
