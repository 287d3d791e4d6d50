// Waiting for a child a test forked.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

namespace kolcantest {

// The child's wait status, once it has ended (a signal to the test does not cut the wait short).
inline int waitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace kolcantest
