// The file half of the DOS layer: a handle table and DOS names resolved inside
// one host directory, which plays the part of drive C:. Every operation
// answers as DOS does: a value with carry clear, or a DOS error code. No name
// reaches outside the root: ".." stops there, other drives are missing
// paths, and what a symbolic link leads to is checked to lie beneath it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runner/dos/file_search.h"

namespace runner {

// DOS error codes the layer reports.
enum DosError : uint16_t {
  dosFileNotFound = 0x02,
  dosPathNotFound = 0x03,
  dosTooManyOpenFiles = 0x04,
  dosAccessDenied = 0x05,
  dosInvalidHandle = 0x06,
  dosInvalidAccessCode = 0x0C,
  dosCurrentDirectory = 0x10,
  dosNotSameDevice = 0x11,
  dosNoMoreFiles = 0x12,
  dosFileExists = 0x50,
};

struct DosResult {
  bool carry = false;  // set: value is a DOS error code
  uint16_t value = 0;  // handle, byte count or error code
  static DosResult ok(uint16_t value) { return {false, value}; }
  static DosResult error(uint16_t code) { return {true, code}; }
};

// What a handle refers to. The console half serves the reads and writes of
// Console (CON: the keyboard and the screen) and of kcrun's own standard
// input and output when they are redirected, which DOS sees as files. NUL
// and the other devices take output and read as end of file.
enum class HandleKind { Free, Console, StandardInput, StandardOutput, Null, Device, File };

// 6Ch: what to do when the file exists (low nibble) or does not (high nibble).
struct OpenAction {
  uint16_t bits = 0;
  bool openExisting() const { return (bits & 0x0F) == 1; }
  bool replaceExisting() const { return (bits & 0x0F) == 2; }
  bool createMissing() const { return (bits & 0xF0) == 0x10; }
};

class DosFiles {
public:
  // Redirected standard input or output makes handle 0 or 1 a file.
  DosFiles(std::string root, bool inputRedirected, bool outputRedirected);

  HandleKind kind(uint16_t handle) const;
  // The host stream (1 or 2) a Console handle's output goes to.
  int consoleStream(uint16_t handle) const;

  DosResult create(const std::string& name);                               // 3Ch
  DosResult open(const std::string& name, uint8_t mode);                   // 3Dh
  DosResult close(uint16_t handle);                                        // 3Eh
  DosResult read(uint16_t handle, uint8_t* bytes, uint16_t count);         // 3Fh
  DosResult write(uint16_t handle, const uint8_t* bytes, uint16_t count);  // 40h
  // 42h: the new position in position (DX:AX for the caller).
  DosResult seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position);
  DosResult duplicate(uint16_t existing);                                 // 45h
  DosResult forceDuplicate(uint16_t existing, uint16_t target);           // 46h
  DosResult attributes(const std::string& name);                          // 43h/00h
  DosResult setAttributes(const std::string& name, uint16_t attributes);  // 43h/01h
  DosResult deviceInformation(uint16_t handle);                           // 44h/00h
  // 57h: the DOS time and date of a file; set writes them.
  DosResult fileTime(uint16_t handle, uint16_t& time, uint16_t& date, bool set);
  // 4Eh: the entries matching the last part of pattern, host names that are 8.3 names.
  DosResult find(const std::string& pattern, uint8_t attributes, std::vector<FoundEntry>& found);
  // 47h: the current directory below the root, DOS style ("A\B").
  std::string currentDirectoryName() const;
  DosResult remove(const std::string& name);                         // 41h
  DosResult rename(const std::string& from, const std::string& to);  // 56h
  DosResult makeDirectory(const std::string& name);                  // 39h
  DosResult removeDirectory(const std::string& name);                // 3Ah
  DosResult changeDirectory(const std::string& name);                // 3Bh
  DosResult createNew(const std::string& name);                      // 5Bh
  // 6Ch: taken is 1 opened, 2 created, 3 replaced.
  DosResult extendedOpen(const std::string& name, uint8_t mode, OpenAction action, uint16_t& taken);

  // The host directory that is the DOS current directory.
  std::string currentDirectory() const;

private:
  struct OpenFile;  // one host descriptor, shared by duplicated handles
  struct Handle {
    HandleKind kind = HandleKind::Free;
    std::shared_ptr<OpenFile> file;
    bool canRead = false;
    bool canWrite = false;
    uint16_t information = 0;  // 4400h's bits of a device
    int stream = 1;            // a Console handle's host stream
  };
  struct HostName {
    bool valid = false;              // false: the name leaves the drive
    std::vector<std::string> parts;  // DOS components below the root
  };

  HostName split(const std::string& dosName) const;
  // The host path of an existing entry, or empty.
  std::string resolveExisting(const HostName& name) const;
  // The host path for a new entry (directory resolved, last part upper-cased),
  // or empty when the directory does not exist.
  std::string resolveNew(const HostName& name) const;
  DosResult openHost(const std::string& path, int flags, bool canRead, bool canWrite);
  // A device's handle for a name whose last part is a device, or nothing.
  std::optional<DosResult> openDevice(const HostName& name, bool canRead, bool canWrite);
  DosResult takeHandle(Handle handle);
  // The host path of a name: the root and the parts below it.
  std::string hostPathOf(const std::vector<std::string>& parts) const;
  // The host names below the root of a path hostPathOf began.
  std::vector<std::string> partsBelowRoot(const std::string& path) const;
  // The host path lies beneath the root once links are followed (for a new
  // entry: its directory does).
  bool beneathRoot(const std::string& path) const;
  Handle* handle(uint16_t number);

  std::string root_;
  std::string realRoot_;
  std::vector<std::string> current_;  // host names of the current directory below the root
  std::vector<Handle> handles_;
  int consoleStream_ = 1;  // where CON opened by name writes: off a redirected standard output
};

}  // namespace runner
