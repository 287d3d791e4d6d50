// The file half of the DOS layer: a handle table and DOS names resolved inside
// one host directory, which plays the part of drive C:. Every operation
// answers as DOS does: a value with carry clear, or a DOS error code. No name
// reaches outside the root: ".." stops there, other drives are missing
// paths, and what a symbolic link leads to is checked to lie beneath it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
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
};

struct DosResult {
  bool carry = false;  // set: value is a DOS error code
  uint16_t value = 0;  // handle, byte count or error code
  static DosResult ok(uint16_t value) { return {false, value}; }
  static DosResult error(uint16_t code) { return {true, code}; }
};

// What a handle refers to. The five standard handles refer to devices; the
// caller (the console half) serves their reads and writes.
enum class HandleKind { Free, ConsoleIn, ConsoleOut, Device, File };

class DosFiles {
public:
  explicit DosFiles(std::filesystem::path root);

  HandleKind kind(uint16_t handle) const;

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

  // The host directory that is the DOS current directory.
  std::filesystem::path currentDirectory() const;

private:
  struct OpenFile;  // one host descriptor, shared by duplicated handles
  struct Handle {
    HandleKind kind = HandleKind::Free;
    std::shared_ptr<OpenFile> file;
    bool canRead = false;
    bool canWrite = false;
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
  // The host path lies beneath the root once links are followed (for a new
  // entry: its directory does).
  bool beneathRoot(const std::string& path) const;
  Handle* handle(uint16_t number);

  std::filesystem::path root_;
  std::string realRoot_;
  std::vector<std::string> current_;  // host names of the current directory below the root
  std::vector<Handle> handles_;
};

}  // namespace runner
