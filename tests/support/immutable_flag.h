// The file system's flags that chattr sets: immutable (+i), a file nobody
// may write, not even root, and append-only (+a), a file that may only grow.
// Setting them needs root and a file system that has them.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace kolcantest {

// Sets or clears one flag (FS_IMMUTABLE_FL, FS_APPEND_FL); false when it
// cannot be changed here.
inline bool setFileFlag(const std::string& path, int flag, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

inline bool setImmutable(const std::string& path, bool on) { return setFileFlag(path, FS_IMMUTABLE_FL, on); }

}  // namespace kolcantest
