#include "common/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace common {

namespace {

bool isClosed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

void openNullOn(int fd) {
  int null = ::open("/dev/null", O_RDWR);
  if (null < 0 || null == fd) return;  // open takes the lowest free number, which is fd
  ::dup2(null, fd);
  ::close(null);
}

}  // namespace

void prepareProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (isClosed(fd)) openNullOn(fd);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace common
