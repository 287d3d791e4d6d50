/*
 * Turns names into absolute paths and reads files into memory, noting a stamp by which a later
 * change can be noticed. Paths are worked out as text, apart from asking for the current
 * directory, so the file need not exist. The last known directory is the only state kept between
 * calls.
 */
#include "tui/textedit/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <utility>
#include <vector>

#include "common/split_text.h"

namespace tui {

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || (!name.empty() && name[0] == '/')) return name;
    // The root is a case of its own so that "/" and "a" give "/a", not "//a".
    return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string currentDirectory() {
    static std::string known;
    std::vector<char> cwd(PATH_MAX);
    if (::getcwd(cwd.data(), cwd.size())) known = cwd.data();
    return known;
}

std::string fullPathOf(const std::string& name) {
    if (name.empty()) return "";
    std::string joined = name;
    if (name[0] != '/') {
        std::string cwd = currentDirectory();
        if (cwd.empty()) return "";
        joined = cwd + "/" + name;
    }
    std::vector<std::string> parts;
    for (std::string& part : common::splitAt(joined, '/')) {
        if (part == "..") {
            // At the root there is nothing to take off, so "/../a" becomes "/a"; "/a/./b/../c"
            // ends as "/a/c".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
    }
    if (parts.empty()) return "/";
    std::string full;
    for (const std::string& part : parts) {
        full += '/';
        full += part;
    }
    return full.size() > maxPathLength ? "" : full;
}

DiskStamp DiskStamp::of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }

bool DiskStamp::operator==(const DiskStamp& other) const {
    // Nanoseconds count too: a rewrite of equal length within the same second could otherwise go
    // unnoticed.
    return sameFile(other) && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<DiskStamp> diskStampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return DiskStamp::of(st);
}

LoadResult loadTextFile(const std::string& path, std::size_t limit, std::string& bytes, DiskStamp* stamp) {
    bytes.clear();
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; the fstat below then
    // turns it away as not regular.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return LoadResult::unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LoadResult::unreadable;
    }
    // Taken before the reading, so a write that comes during it can still show later as a
    // difference. It is set even when the reading then fails.
    if (stamp) *stamp = DiskStamp::of(st);
    LoadResult result = LoadResult::loaded;
    char block[16384];
    for (;;) {
        ssize_t n = common::readSome(fd, block, sizeof block);
        if (n < 0) {
            result = LoadResult::unreadable;
            break;
        }
        if (n == 0) break;
        // Checked before appending, so bytes never grows past limit, and a file of exactly limit
        // bytes still loads. With a limit of 65520, three full blocks leave room for 16368 bytes
        // more.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            result = LoadResult::tooLarge;
            break;
        }
        bytes.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result != LoadResult::loaded) bytes.clear();
    return result;
}

}  // namespace tui
