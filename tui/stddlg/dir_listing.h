// Reading a directory for the file dialog and describing one entry in the
// dialog's information pane.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tui {

struct DirEntry {
    std::string name;
    bool isDirectory = false;
    uint64_t size = 0;
    std::time_t modified = 0;
};

struct DirListing {
    std::vector<DirEntry> entries;  // matching files by name, then directories (".." first)
    bool incomplete = false;        // too many entries to hold them all
    bool unreadable = false;        // the directory could not be opened
};

inline constexpr std::size_t maxListedEntries = 16384;

DirListing listDirectory(const std::string& directory, const std::string& mask);

bool isDirectory(const std::string& path);

// The order of names in every listing: case ignored (the Mazowia letters'
// too), then as spelt.
bool comesBeforeInListing(const std::string& a, const std::string& b);

struct FileInfoTexts {
    std::array<std::string, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string directorySize = "<Dir>";
};

// " name size month day, year  hh:mm?m" with a 12-hour clock.
std::string formatEntryInfo(const DirEntry& entry, const FileInfoTexts& texts);

}  // namespace tui
