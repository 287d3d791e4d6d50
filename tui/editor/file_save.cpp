/*
 * Replaces files by writing a complete temporary file and renaming it into place, so the target
 * name holds either the old text or the new one. saveFileSafely resolves links, writes and flushes
 * the data, makes the backup if asked and renames last; a failure at a step before the rename
 * leaves the target alone. Emergency copies take another path: they create a new file under a free
 * name and never replace one.
 */
#include "tui/editor/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tui/editor/file_text.h"

namespace tui {

namespace {

// One write may take only part of the data, so the loop drops what was accepted and goes on with
// the rest.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool copyFile(const std::string& from, const std::string& to, mode_t mode) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    bool ok = out >= 0;
    char block[65536];
    while (ok) {
        ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file and counts as success; a negative count is a read error.
        if (n <= 0) { ok = n == 0; break; }
        ok = writeAll(out, {block, static_cast<std::size_t>(n)});
    }
    if (out >= 0 && ::close(out) != 0) ok = false;
    ::close(in);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// The old version becomes the backup: a second name for the same file when
// the file system allows it, a copy otherwise. It is made under a temporary
// name first, so a failure leaves the previous backup as it was.
bool keepAsBackup(const std::string& path, mode_t mode) {
    std::string bak = backupName(path);
    // A file already named .BAK is its own backup name, so it is saved without one.
    if (bak == path) return true;
    std::string temp = bak + ".new";
    ::unlink(temp.c_str());
    // After a link both names refer to the old file; the caller's later rename replaces only path,
    // and the old text lives on under the backup name.
    if (::link(path.c_str(), temp.c_str()) != 0 && !copyFile(path, temp, mode)) return false;
    if (::rename(temp.c_str(), bak.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

// A symbolic link is kept: its target is what gets replaced.
std::string targetOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

mode_t defaultMode() {
    // umask can be read only by setting it, so the old value is put back at once. A mask of 022
    // gives 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string backupName(const std::string& path) {
    std::string base = baseNameOf(path);
    auto dot = base.rfind('.');
    // Only the last extension goes: "dir/a.tar.gz" becomes "dir/a.tar.BAK". A leading dot starts
    // no extension, so ".profile" becomes ".profile.BAK".
    std::string stem = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
    return path.substr(0, path.size() - base.size()) + stem + ".BAK";
}

SaveResult saveFileSafely(const std::string& userPath, std::string_view data, bool keepBackup) {
    std::string path = targetOf(userPath);
    struct stat old {};
    bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return SaveResult::cannotCreate;
    // The temporary file must be in the target's own directory, because rename cannot cross file
    // systems.
    std::string temp = directoryOf(path) + "/." + baseNameOf(path) + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return SaveResult::cannotCreate;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Flushed before the rename, so that after a crash the name does not point to data that never
    // reached the disk.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // mkstemp creates the file for its owner only, so the mode is set here. The call stands before
    // "&& ok" so that it runs after a failed write too, as does the close below, which would
    // otherwise leak the descriptor.
    ok = ::fchmod(fd, exists ? old.st_mode & 07777 : defaultMode()) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // A failed backup ends the save while path still holds the old text.
    if (ok && exists && keepBackup) ok = keepAsBackup(path, old.st_mode);
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return SaveResult::writeFailed;
    }
    return SaveResult::saved;
}

namespace {

// Creates the first free name of base, base.1, base.2, ... and writes it.
std::string writeUnderFreeName(const std::string& base, std::string_view data) {
    for (int n = 0; n < 1000; ++n) {
        std::string name = n == 0 ? base : base + "." + std::to_string(n);
        // O_EXCL makes the check for a free name and the creation one step, so an existing file is
        // never opened. Mode 0600 limits the copy to its owner.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a taken name leads to the next number; another error would meet the later names
            // as well, so the search ends.
            if (errno == EEXIST) continue;
            return "";
        }
        bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) return name;
        ::unlink(name.c_str());
        return "";
    }
    return "";
}

}  // namespace

std::string writeEmergencyCopy(const std::string& path, std::string_view data, const std::string& untitledName) {
    std::string fileName = path.empty() ? untitledName : baseNameOf(path) + ".save";
    std::string besideFile = path.empty() ? untitledName : path + ".save";
    std::string written = writeUnderFreeName(besideFile, data);
    if (!written.empty()) return written;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    // The home copy uses only the last component: "/etc/x.conf" is written as "x.conf.save" there.
    return writeUnderFreeName(std::string(home) + "/" + fileName, data);
}

}  // namespace tui
