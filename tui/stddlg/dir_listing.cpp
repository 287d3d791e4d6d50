/*
 * Reads a directory into sorted entries and formats one entry as a line of text. listDirectory
 * describes each name with stat, keeps files and directories apart while reading, sorts each group
 * and then joins them, files first. The name order is shared by both groups and is also available
 * to callers. Problems are reported through flags in the result, so a partial listing can still be
 * used.
 */
#include "tui/stddlg/dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "common/mazowia.h"
#include "tui/stddlg/dos_mask.h"

namespace tui {

namespace {

bool byNameIgnoringCase(const DirEntry& a, const DirEntry& b) { return comesBeforeInListing(a.name, b.name); }

DirEntry describe(const std::string& directory, const std::string& name) {
    DirEntry entry;
    entry.name = name;
    struct stat st {};
    // stat follows links, so a link to a directory counts as one. When it fails, as for a dangling
    // link, the defaults stay and the name is treated as a file of size 0.
    if (::stat((directory + "/" + name).c_str(), &st) == 0) {
        entry.isDirectory = S_ISDIR(st.st_mode);
        entry.size = static_cast<uint64_t>(st.st_size);
        entry.modified = st.st_mtime;
    }
    return entry;
}

}  // namespace

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool comesBeforeInListing(const std::string& a, const std::string& b) {
    std::string ua = common::polishUpCase(a), ub = common::polishUpCase(b);
    // Names equal but for case fall back to their bytes, so "README" comes before "Readme" and the
    // order does not depend on how they were read.
    return ua != ub ? ua < ub : a < b;
}

DirListing listDirectory(const std::string& directory, const std::string& mask) {
    DirListing listing;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) {
        listing.unreadable = true;
        return listing;
    }
    std::vector<DirEntry> files, dirs;
    try {
        while (dirent* d = ::readdir(dir)) {
            std::string name = d->d_name;
            // ".." is kept as the way up, except in the root, which has no parent.
            if (name == "." || (name == ".." && directory == "/")) continue;
            // Only kept entries count towards the limit; files that the mask rejects do not.
            if (files.size() + dirs.size() >= maxListedEntries) {
                listing.incomplete = true;
                break;
            }
            DirEntry entry = describe(directory, name);
            // The mask applies to files only; directories are listed whatever their names.
            if (entry.isDirectory)
                dirs.push_back(std::move(entry));
            else if (matchesMask(name, mask))
                files.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        // When memory runs out, the entries read so far are kept, and control still reaches the
        // closedir below.
        listing.incomplete = true;
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(), byNameIgnoringCase);
    std::sort(dirs.begin(), dirs.end(), [](const DirEntry& a, const DirEntry& b) {
        // When exactly one of the two is "..", it goes first; by plain order a name such as "!x"
        // would precede it.
        if ((a.name == "..") != (b.name == "..")) return a.name == "..";
        return byNameIgnoringCase(a, b);
    });
    listing.entries = std::move(files);
    listing.entries.insert(listing.entries.end(), dirs.begin(), dirs.end());
    return listing;
}

std::string formatEntryInfo(const DirEntry& entry, const FileInfoTexts& texts) {
    std::tm when{};
    ::localtime_r(&entry.modified, &when);
    // Hour 0 becomes 12 with 'a', 12 stays 12 with 'p', and 13 becomes 1 with 'p'.
    int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
    char half = when.tm_hour >= 12 ? 'p' : 'a';
    const char* month = texts.months[static_cast<std::size_t>(when.tm_mon) % 12].c_str();
    // The name field pads to 12 columns but does not cut longer names; snprintf ends the whole
    // line at 599 characters.
    char line[600];
    if (entry.isDirectory)
        std::snprintf(line, sizeof line, " %-12s %-9s %3s %2d, %4d  %2d:%02d%cm", entry.name.c_str(),
                      texts.directorySize.c_str(), month, when.tm_mday, when.tm_year + 1900, hour, when.tm_min, half);
    else
        std::snprintf(line, sizeof line, " %-12s %-9llu %3s %2d, %4d  %2d:%02d%cm", entry.name.c_str(),
                      static_cast<unsigned long long>(entry.size), month, when.tm_mday, when.tm_year + 1900, hour,
                      when.tm_min, half);
    return line;
}

}  // namespace tui
