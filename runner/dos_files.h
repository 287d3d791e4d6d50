// The file half of the DOS layer: a handle table and DOS names resolved inside
// one host directory, which plays the part of drive C:. Every operation
// answers as DOS does: a value with carry clear, or a DOS error code.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dosharness {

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
};

struct DosResult {
  bool carry = false;   // set: value is a DOS error code
  uint16_t value = 0;   // handle, byte count or error code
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

  DosResult create(const std::string& name);                 // 3Ch
  DosResult open(const std::string& name, uint8_t mode);     // 3Dh
  DosResult close(uint16_t handle);                          // 3Eh
  DosResult read(uint16_t handle, uint8_t* bytes, uint16_t count);         // 3Fh
  DosResult write(uint16_t handle, const uint8_t* bytes, uint16_t count);  // 40h
  // 42h: the new position in position (DX:AX for the caller).
  DosResult seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t& position);
  DosResult forceDuplicate(uint16_t existing, uint16_t target);  // 46h
  DosResult remove(const std::string& name);                       // 41h
  DosResult rename(const std::string& from, const std::string& to);  // 56h
  DosResult makeDirectory(const std::string& name);    // 39h
  DosResult removeDirectory(const std::string& name);  // 3Ah
  DosResult changeDirectory(const std::string& name);  // 3Bh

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
  Handle* handle(uint16_t number);

  std::filesystem::path root_;
  std::vector<std::string> current_;  // host names of the current directory below the root
  std::vector<Handle> handles_;
};

}  // namespace dosharness
