/*
 * Writes an editor's text to disk in two ways that share no state. A normal save follows the
 * links, builds the replacement options and passes both to common::replaceFile, then turns its
 * status into a SaveResult. An emergency copy leaves the original alone: it claims an unused name
 * and falls back to the home directory.
 */
#include "tui/textedit/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/file_replace.h"
#include "common/posix_files.h"

namespace tui {

// Only the last component is searched for a dot, so /x.d/readme gives /x.d/readme.BAK. A leading
// dot starts no extension: .profile gives .profile.BAK, while a.tar.gz gives a.tar.BAK.
std::string backupName(const std::string& path) {
    std::string base = baseNameOf(path);
    auto dot = base.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
    return path.substr(0, path.size() - base.size()) + stem + ".BAK";
}

common::ReplaceOptions saveOptions(const std::string& target, bool keepBackup) {
    common::ReplaceOptions options;
    options.oldCopySuffix = ".kcedit-old";
    if (keepBackup) options.backupPath = backupName(target);
    options.sync = true;
    return options;
}

SaveResult saveFileSafely(const std::string& path, std::string_view data, bool keepBackup, DiskStamp* stamp) {
    // The backup stands beside the file the links end at.
    auto target = common::linkTarget(path);
    if (!target) return SaveResult::cannotCreate;
    struct stat written {};
    switch (common::replaceFile(*target, data, saveOptions(*target, keepBackup), &written)) {
    case common::ReplaceStatus::cannotCreate: return SaveResult::cannotCreate;
    case common::ReplaceStatus::writeFailed: return SaveResult::writeFailed;
    case common::ReplaceStatus::done: break;
    }
    // Set only on success, so a failed save leaves the caller's stamp alone.
    if (stamp) *stamp = DiskStamp::of(written);
    return SaveResult::saved;
}

namespace {

// Creates the first free name of base, base.1, base.2, ... and writes it.
std::string writeUnderFreeName(const std::string& base, std::string_view data) {
    for (int n = 0; n < 1000; ++n) {
        std::string name = n == 0 ? base : base + "." + std::to_string(n);
        // O_EXCL makes the test for a free name and its creation one step; mode 0600 keeps the
        // text from other users.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return "";
        }
        bool ok = common::writeAll(fd, data) && ::fsync(fd) == 0;
        // close stands first in the expression so that it runs even after a failed write.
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
    // A failed write, not just a failed open, also leads to the home directory: /etc/a.txt.save
    // becomes a.txt.save there.
    if (!written.empty()) return written;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return writeUnderFreeName(std::string(home) + "/" + fileName, data);
}

}  // namespace tui
