// Replacing a file keeps what it was, for kodmik and for kcedit's saving
// alike: one table of situations, each run through both programs' way of
// writing where it applies. Most rows run as the user nobody (the test
// drops privileges in a child process), since root writes where users may
// not; they are skipped, with a message, when the test cannot do that.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/process_start.h"
#include "tests/support/child_status.h"
#include "tests/support/immutable_flag.h"
#include "tests/support/test_files.h"
#include "tui/textedit/file_save.h"

namespace {

namespace fs = std::filesystem;

const std::string oldText = "OLD \xA5\r\n";
const std::string oldConverted = "OLD \xB9\r\n";  // as kodmik converts it from page 2 to page 3
const std::string olderBackup = "older";
// Longer than the file-size limit of the rows that have one.
const std::string newInput = "NEW " + std::string(4000, '\xA5');
const std::string newText = "NEW " + std::string(4000, '\xB9');
constexpr rlim_t sizeLimit = 1000;

enum class Writer { kodmik, kcedit };
enum class User { root, nobody };
enum class Outcome { replaced, refused, writeFailed, killed };

// An access control list as the kernel stores it in an extended attribute.
struct AclEntry {
  uint16_t tag, permissions;
  uint32_t id;
};
constexpr uint16_t aclUserObj = 0x01, aclUser = 0x02, aclGroupObj = 0x04, aclMask = 0x10, aclOther = 0x20;
constexpr uint32_t aclNoId = 0xFFFFFFFF;

std::string accessList(std::initializer_list<AclEntry> entries) {
  const uint32_t version = 2;
  std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
  for (const AclEntry& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
  return bytes;
}

const char* nameOf(Writer w) { return w == Writer::kodmik ? "kodmik" : "kcedit"; }

std::ostream& operator<<(std::ostream& out, Outcome o) {
  constexpr const char* names[] = {"replaced", "refused", "write failed", "killed"};
  return out << names[static_cast<int>(o)];
}

struct Ids {
  uid_t uid;
  gid_t gid;
};

// The scratch directory d (root's, 0755) with out.txt (old text), its
// older backup out.BAK and kodmik's input in.txt; rows change owners and modes.
class Scene {
public:
  Scene() {
    fs::permissions(temp_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory(dir());
    kolcantest::writeWholeFile(path("out.txt"), oldText);
    kolcantest::writeWholeFile(path("out.BAK"), olderBackup);
    kolcantest::writeWholeFile(path("in.txt"), newInput);
  }
  ~Scene() {
    if (flags_) kolcantest::setFileFlag(path("out.txt"), flags_, false);
  }

  std::string dir() const { return temp_.path().string() + "/d"; }
  std::string path(const std::string& name) const { return dir() + "/" + name; }
  std::string read(const std::string& name) const { return kolcantest::readWholeFile(path(name)); }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir())) names.insert(e.path().filename().string());
    return names;
  }
  struct stat statOf(const std::string& name) const {
    struct stat st {};
    ::lstat(path(name).c_str(), &st);
    return st;
  }
  void own(const std::string& name, Ids ids, mode_t mode) const {
    std::string p = name.empty() ? dir() : path(name);
    ASSERT_EQ(::chown(p.c_str(), ids.uid, ids.gid), 0) << p;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
  }
  void link(const std::string& name) const { fs::create_hard_link(path("out.txt"), path(name)); }
  // FS_IMMUTABLE_FL or FS_APPEND_FL on out.txt; false when the file system has no such flag.
  bool setFlag(int flag) {
    if (!kolcantest::setFileFlag(path("out.txt"), flag, true)) return false;
    flags_ |= flag;
    return true;
  }

private:
  kolcantest::TempDirectory temp_{"file-replace"};
  int flags_ = 0;
};

void becomeNobody(Ids n) {
  if (::setgroups(0, nullptr) != 0 || ::setresgid(n.gid, n.gid, n.gid) != 0 || ::setresuid(n.uid, n.uid, n.uid) != 0)
    _exit(120);
}

// The user nobody, when this process may become it (root, with the
// capabilities a container may take away).
std::optional<Ids> nobody() {
  const passwd* pw = ::getpwnam("nobody");
  if (::geteuid() != 0 || !pw) return std::nullopt;
  Ids ids{pw->pw_uid, pw->pw_gid};
  pid_t pid = fork();
  if (pid == 0) {
    becomeNobody(ids);
    _exit(0);
  }
  int status = kolcantest::waitForChild(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ids;
}

struct Row {
  const char* what;
  User user;
  // Sets the scene up (as root); returns why the row cannot run, or "".
  std::string (*prepare)(Scene& scene, Ids nobody);
  Outcome outcome;
  bool sizeLimited = false;
  bool closedStandardHandles = false;  // kodmik only
  bool inputIsOutput = false;          // kodmik only
  // What else must hold afterwards: owner, group, mode, the other name.
  void (*check)(const Scene& scene, Ids nobody) = nullptr;
};

// The directory and out.txt belong to nobody, as in a user's own directory.
std::string nobodysFile(Scene& s, Ids n) {
  s.own("", n, 0755);
  s.own("out.txt", n, 0644);
  s.own("out.BAK", n, 0644);
  return "";
}

std::string nobodysLinkedFile(Scene& s, Ids n) {
  nobodysFile(s, n);
  s.link("other.txt");
  return "";
}

void otherNameIsTheSameFile(const Scene& s, Ids) {
  EXPECT_EQ(s.statOf("other.txt").st_ino, s.statOf("out.txt").st_ino);
  EXPECT_TRUE(s.read("other.txt") == s.read("out.txt")) << "the other name holds another text";
}

const Row rows[] = {
    // clang-format off
    {"owner and group kept", User::root,
     [](Scene& s, Ids n) {
       s.own("out.txt", n, 0640);
       return std::string();
     },
     Outcome::replaced, false, false, false,
     [](const Scene& s, Ids n) {
       struct stat st = s.statOf("out.txt");
       EXPECT_EQ(st.st_uid, n.uid);
       EXPECT_EQ(st.st_gid, n.gid);
       EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    // A shared group directory: nobody may write root's file but cannot give a new one to root.
    {"owner not keepable", User::nobody,
     [](Scene& s, Ids n) {
       s.own("", {0, n.gid}, 0775);
       s.own("out.txt", {0, n.gid}, 0664);
       return std::string();
     },
     Outcome::replaced, false, false, false,
     [](const Scene& s, Ids n) {
       struct stat st = s.statOf("out.txt");
       EXPECT_EQ(st.st_uid, 0u);
       EXPECT_EQ(st.st_gid, n.gid);
       EXPECT_EQ(st.st_mode & 07777, 0664u);
     }},
    {"extended attribute kept", User::nobody,
     [](Scene& s, Ids n) {
       nobodysFile(s, n);
       bool set = ::setxattr(s.path("out.txt").c_str(), "user.kolcan", "tag", 3, 0) == 0;
       return set ? std::string() : std::string("the file system takes no user attributes here");
     },
     Outcome::replaced, false, false, false,
     [](const Scene& s, Ids) {
       char value[8] = {};
       EXPECT_EQ(::getxattr(s.path("out.txt").c_str(), "user.kolcan", value, sizeof value), 3);
       EXPECT_STREQ(value, "tag");
     }},
    {"two links", User::nobody, nobodysLinkedFile, Outcome::replaced, false, false, false, otherNameIsTheSameFile},
    // Root may give the copy of the old text (the backup) to the file's owner.
    {"two links, another user's file", User::root, nobodysLinkedFile, Outcome::replaced, false, false, false,
     otherNameIsTheSameFile},
    // A new file in the directory would take its default access list; the replaced file keeps its own (none).
    {"directory's default access list not taken", User::nobody,
     [](Scene& s, Ids n) {
       nobodysFile(s, n);
       std::string acl = accessList({{aclUserObj, 7, aclNoId}, {aclUser, 6, 0}, {aclGroupObj, 5, aclNoId},
                                     {aclMask, 7, aclNoId}, {aclOther, 5, aclNoId}});
       bool set = ::setxattr(s.dir().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0;
       return set ? std::string() : std::string("the file system takes no access lists here");
     },
     Outcome::replaced, false, false, false,
     [](const Scene& s, Ids) {
       EXPECT_LT(::getxattr(s.path("out.txt").c_str(), "system.posix_acl_access", nullptr, 0), 0)
           << "the file got the directory's access list";
     }},
    {"mode 0444", User::nobody,
     [](Scene& s, Ids n) {
       nobodysFile(s, n);
       s.own("out.txt", n, 0444);
       return std::string();
     },
     Outcome::refused},
    {"immutable", User::nobody,
     [](Scene& s, Ids n) {
       nobodysFile(s, n);
       return s.setFlag(FS_IMMUTABLE_FL) ? std::string() : std::string("the file system takes no immutable flag here");
     },
     Outcome::refused},
    // Open for writing, but neither renamed over nor rewritten from its start.
    {"append-only", User::nobody,
     [](Scene& s, Ids n) {
       nobodysFile(s, n);
       return s.setFlag(FS_APPEND_FL) ? std::string() : std::string("the file system takes no append-only flag here");
     },
     Outcome::refused},
    {"EFBIG under ulimit -f", User::nobody, nobodysFile, Outcome::writeFailed, true},
    {"EFBIG while written in place", User::nobody, nobodysLinkedFile, Outcome::writeFailed, true, false, false,
     otherNameIsTheSameFile},
    {"closed standard handles", User::nobody, nobodysFile, Outcome::replaced, false, true},
    {"unwritable directory", User::nobody,
     [](Scene& s, Ids n) {
       s.own("out.txt", n, 0644);
       s.own("out.BAK", n, 0644);
       return std::string();
     },
     Outcome::refused},
    {"unwritable directory, two links", User::nobody,
     [](Scene& s, Ids n) {
       s.link("other.txt");
       s.own("out.txt", n, 0644);
       return std::string();
     },
     Outcome::refused, false, false, false, otherNameIsTheSameFile},
    {"input and output the same file, two links", User::nobody, nobodysLinkedFile, Outcome::replaced, false, false,
     true, otherNameIsTheSameFile},
    // clang-format on
};

bool applies(const Row& row, Writer writer) {
  return writer == Writer::kodmik || (!row.closedStandardHandles && !row.inputIsOutput);
}

// The program copied where nobody may run it, wherever the build stands
// (a build below /root is closed to other users).
const std::string& kodmikForEveryone() {
  static kolcantest::TempDirectory directory("file-replace-kodmik");
  static const std::string program = [] {
    fs::permissions(directory.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::path copy = directory.path() / "kodmik";
    fs::copy_file(KODMIK_PATH, copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    return copy.string();
  }();
  return program;
}

[[noreturn]] void runKodmik(const Row& row, const Scene& scene, const std::string& program) {
  if (::chdir(scene.dir().c_str()) != 0) _exit(121);
  const char* input = row.inputIsOutput ? "out.txt" : "in.txt";
  execl(program.c_str(), program.c_str(), input, "2", "out.txt", "3", static_cast<char*>(nullptr));
  _exit(127);
}

// As kcedit does it: the start-up step of main, then the save with a backup.
[[noreturn]] void runKceditSave(const Scene& scene) {
  common::prepareProcess();
  switch (tui::saveFileSafely(scene.path("out.txt"), newText, true)) {
  case tui::SaveResult::saved: _exit(0);
  case tui::SaveResult::writeFailed: _exit(2);   // request 2
  case tui::SaveResult::cannotCreate: _exit(3);  // request 3
  }
  _exit(126);
}

Outcome outcomeOf(Writer writer, int status) {
  if (!WIFEXITED(status)) return Outcome::killed;
  int code = WEXITSTATUS(status);
  if (code == 0) return Outcome::replaced;
  if (code == (writer == Writer::kodmik ? 2 : 3)) return Outcome::refused;
  if (code == (writer == Writer::kodmik ? 5 : 2)) return Outcome::writeFailed;
  ADD_FAILURE() << "unexpected exit code " << code;
  return Outcome::killed;
}

Outcome run(const Row& row, Writer writer, const Scene& scene, Ids n) {
  const std::string& program = kodmikForEveryone();
  pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it: the program must ignore it itself
    if (row.user == User::nobody) becomeNobody(n);
    if (row.sizeLimited) {
      rlimit limit{sizeLimit, sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) row.closedStandardHandles ? ::close(fd) : ::dup2(null, fd);
    if (null > 2) ::close(null);
    if (writer == Writer::kodmik) runKodmik(row, scene, program);
    runKceditSave(scene);
  }
  return outcomeOf(writer, kolcantest::waitForChild(pid));
}

// The file holds the new text or the old, whole; the backup is replaced only
// after success and then as a real copy; no temporary file is left.
void checkFiles(const Row& row, Writer writer, const Scene& scene) {
  bool replaced = row.outcome == Outcome::replaced;
  std::string expected = !replaced ? oldText : row.inputIsOutput ? oldConverted : newText;
  EXPECT_TRUE(scene.read("out.txt") == expected) << "out.txt holds " << scene.read("out.txt").substr(0, 12);
  bool newBackup = writer == Writer::kcedit && replaced;
  EXPECT_EQ(scene.read("out.BAK"), newBackup ? oldText : olderBackup);
  if (newBackup) {
    struct stat backup = scene.statOf("out.BAK"), file = scene.statOf("out.txt");
    EXPECT_EQ(backup.st_nlink, 1u) << "the backup is a copy, not another name of the file";
    // Its owner's and group's, as far as the writer may give them: the owner may then still read it.
    EXPECT_EQ(backup.st_gid, file.st_gid);
    if (row.user == User::root) {
      EXPECT_EQ(backup.st_uid, file.st_uid);
    }
  }
  std::set<std::string> names{"in.txt", "out.txt", "out.BAK"};
  if (fs::exists(scene.path("other.txt"))) names.insert("other.txt");
  EXPECT_EQ(scene.entries(), names);
}

TEST(FileReplacement, KeepsWhatTheFileWasForBothPrograms) {
  std::optional<Ids> n = nobody();
  if (!n) GTEST_SKIP() << "needs root that may become the user nobody, to set owners and drop privileges";
  for (const Row& row : rows) {
    for (Writer writer : {Writer::kodmik, Writer::kcedit}) {
      if (!applies(row, writer)) continue;
      SCOPED_TRACE(std::string(row.what) + ", " + nameOf(writer));
      Scene scene;
      if (std::string skip = row.prepare(scene, *n); !skip.empty()) {
        std::cout << "[  SKIPPED ] " << row.what << ": " << skip << "\n";
        continue;
      }
      EXPECT_EQ(run(row, writer, scene, *n), row.outcome);
      checkFiles(row, writer, scene);
      if (row.check) row.check(scene, *n);
    }
  }
}

}  // namespace
