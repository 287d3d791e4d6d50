// Removal of the half-written temporary output when the user interrupts
// the program, so that no stray file is left beside the named one.
#pragma once
#include <signal.h>

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (signals that the
// caller ignores stay ignored). A handler removes the registered file and
// ends the process by the same signal.
void installTempFileCleanup();

// The file the handlers remove; nullptr for none. The text must stay alive
// while registered. Call with the signals blocked (see SignalBlock).
void registerTempFile(const char* path);

// Holds SIGINT, SIGTERM and SIGHUP back while a temporary file is created,
// renamed or removed, so that the registration never lags behind the disk.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};
