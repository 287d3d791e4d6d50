// DOS handles as DOS has them: console output follows handle 1 (a
// redirected standard output or a file forced onto it never reaches the
// screen), device names open devices and touch nothing on the host, the
// standard handles tell files from devices, the PSP's FCBs hold the first
// two arguments, and names to create may hold no wildcards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "runner/dos/dos_files.h"
#include "tests/runner/support/test_machine.h"

namespace runnertest {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The three areas must not overlap: the name has 10h bytes with its closing zero, the text runs
// from 190h to below 1E0h, and the saved words stay clear of 1F0h and 1F2h, where the epilogue
// writes.
constexpr uint16_t dataOffset = 0x180, textOffset = 0x190, savedDx = 0x1E0, savedCx = 0x1E2;
constexpr uint16_t carryFlag = 0x0001;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An opcode with a 16-bit immediate, low byte first as the 8086 wants it: movAx(0x3D01) gives B8
// 01 3D.
Bytes withWord(uint8_t op, uint16_t value) {
  return {op, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}
Bytes movAx(uint16_t v) { return withWord(0xB8, v); }
Bytes movBx(uint16_t v) { return withWord(0xBB, v); }
Bytes movCx(uint16_t v) { return withWord(0xB9, v); }
Bytes movDx(uint16_t v) { return withWord(0xBA, v); }
Bytes movSi(uint16_t v) { return withWord(0xBE, v); }
Bytes movDi(uint16_t v) { return withWord(0xBF, v); }
const Bytes int21 = {0xCD, 0x21};
// mov bx,ax. Open and create return the handle in AX, while the calls that use it take it in BX;
// AX and the flags stay as they were, so a row ending here still shows the result of its open.
const Bytes movBxAx = {0x8B, 0xD8};
// mov [1E0h],dx. DX has to be stored by the row itself, since the epilogue keeps only AX and the
// flags.
const Bytes saveDx = Bytes{0x89, 0x16} + Bytes{savedDx & 0xFF, savedDx >> 8};
const Bytes saveCx = Bytes{0x89, 0x0E} + Bytes{savedCx & 0xFF, savedCx >> 8};
// mov [1E0h],al. It shares its place with saveDx, so a row can use only one of the two; the check
// reads it as the low byte of dx(). Needed when a later call overwrites AL before the epilogue
// stores it.
const Bytes saveAl = {0xA2, savedDx & 0xFF, savedDx >> 8};  // AL at DX's place
// pushf; mov [1F0h],ax; pop ax; mov [1F2h],ax; mov ax,4C00h; int 21h
const Bytes epilogue = {0x9C, 0xA3, 0xF0, 0x01, 0x58, 0xA3, 0xF2, 0x01, 0xB8, 0x00, 0x4C, 0xCD, 0x21};

// The name at 180h opened (3Dh) or created (3Ch), its handle in BX.
Bytes openName(uint8_t mode) { return movDx(dataOffset) + movAx(0x3D00 | mode) + int21 + movBxAx; }
// CX = 0 asks for a plain file without attributes. If the create fails, BX gets the error code
// instead of a handle, and the calls that follow work on that number.
Bytes createName() { return movDx(dataOffset) + movCx(0) + movAx(0x3C00) + int21 + movBxAx; }
// 4400h on BX, DX kept at 1E0h.
Bytes informationOfBx() { return movAx(0x4400) + int21 + saveDx; }
// 40h: count bytes of the text at 190h to BX.
Bytes writeText(uint16_t count) { return movAx(0x4000) + movCx(count) + movDx(textOffset) + int21; }

// What a finished program left behind. dx() and cx() mean something only in rows whose code stored
// those registers; otherwise they read the zeros that program() filled in.
struct HandleRun {
  RunResult result;
  fs::path directory;
  uint16_t ax() const { return result.wordAt(0x1F0); }
  bool carry() const { return result.wordAt(0x1F2) & carryFlag; }
  uint16_t dx() const { return result.wordAt(savedDx); }
  uint16_t cx() const { return result.wordAt(savedCx); }
  // Carry and AX are judged together, because AX alone is ambiguous: 5 is a count of bytes with
  // carry clear, but the error "access denied" with carry set.
  bool ok(uint16_t value) const { return !carry() && ax() == value; }
  bool failed(uint16_t code) const { return carry() && ax() == code; }
  // Host entries of drive C:, by name.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(directory)) names.push_back(e.path().filename().string());
    // A directory iterator gives entries in no set order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Rows are filled by position, so the order of the fields matters. prepare may be left empty, but
// check is called for every row that ends properly and must be set.
struct Row {
  const char* what;
  Bytes code;
  std::string name;  // at 180h
  std::string text;  // at 190h
  std::function<void(DosMachine&)> prepare;
  std::function<void(const HandleRun&)> check;
};

// Builds the image loaded at 100h, so index 0 is address 100h and the name at 180h is index 80h.
// The epilogue takes 13 of the first 80h bytes, which leaves 115 for a row's own code.
Bytes program(const Row& row) {
  Bytes bytes = row.code + epilogue;
  // This only reports code that is too long; the resize after it would then cut off the end of the
  // epilogue.
  EXPECT_LE(bytes.size(), dataOffset - 0x100u) << row.what;
  bytes.resize(dataOffset - 0x100, 0x90);
  bytes.insert(bytes.end(), row.name.begin(), row.name.end());
  // Fills the name's field with zeros, which also end the name as DOS expects. A name over 16
  // bytes would be cut here, and one of exactly 16 would run on into the text.
  bytes.resize(textOffset - 0x100, 0);
  bytes.insert(bytes.end(), row.text.begin(), row.text.end());
  // Extends the image to 27Fh, so the words at 1E0h to 1F2h start as zero.
  bytes.resize(0x180, 0);
  return bytes;
}

// Every row gets a fresh machine, so files, handles and redirections do not carry over to the next
// one. The machine stays in scope while check looks at its directory.
void runRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DosMachine machine;
    if (row.prepare) row.prepare(machine);
    HandleRun run{machine.run(program(row)), machine.directory()};
    // A program that never exited has no results worth checking. The assertion returns from this
    // function, so the rows after it are not run either.
    ASSERT_TRUE(run.result.exited) << run.result.fault;
    row.check(run);
  }
}

void outputToFile(DosMachine& m) { m.setOutputRedirected(); }
void inputFromFile(DosMachine& m) { m.setInput("abc", DosMachine::Input::RedirectedFile); }
// The name and bytes are captured by copy, because the returned function runs later, when the
// parameters are gone.
auto withFile(std::string name, std::string bytes = "old") {
  return [name, bytes](DosMachine& m) { kolcantest::writeWholeFile(m.directory() / name, bytes); };
}
auto withDirectory(std::string name) {
  return [name](DosMachine& m) { fs::create_directory(m.directory() / name); };
}
// A text cell is a word with the character in its low byte and the colours in its high byte; cell
// 0 is the top left corner.
char cellAt(const HandleRun& r, size_t cell) { return static_cast<char>(r.result.textPage.at(cell) & 0xFF); }

// Function 46h, used in the forced rows, makes the handle in CX a duplicate of the one in BX. The
// character calls 02h, 07h, 08h and 09h name no handle, so they show whether the console calls
// look up handles 0 and 1 each time.
TEST(DosHandles, ConsoleInputAndOutputFollowHandlesZeroAndOne) {
  runRows({
      // mode 3; 02h 'X'; the cursor's column; 4400h on handle 1
      {"a redirected standard output is a file and leaves the screen alone",
       Bytes{0xB8, 0x03, 0x00, 0xCD, 0x10, 0xB4, 0x02, 0xB2, 'X', 0xCD, 0x21, 0xB4, 0x03, 0xB7, 0x00, 0xCD, 0x10} +
           Bytes{0x89, 0xD1} /* mov cx,dx */ + saveCx + movBx(1) + informationOfBx(),
       "", "", outputToFile,
       [](const HandleRun& r) {
         EXPECT_EQ(r.result.output, "X");
         // INT 10h function 03h returns the cursor in DX, column in DL. The row moves it to CX
         // before 4400h overwrites DX.
         EXPECT_EQ(r.cx() & 0xFF, 0) << "the cursor moved";
         EXPECT_EQ(cellAt(r, 0), ' ');
         // Bit 7 clear means a file, and the low bits then give the drive, 2 for C:. Bit 6 is
         // clear because the X has been written.
         EXPECT_EQ(r.dx(), 0x0002);
       }},
      {"on the console 02h reaches the screen and handle 1 is CON",
       Bytes{0xB4, 0x02, 0xB2, 'X', 0xCD, 0x21} + movBx(1) + informationOfBx(),
       "",
       "",
       {},
       [](const HandleRun& r) {
         EXPECT_EQ(cellAt(r, 0), 'X');
         // Bit 7 marks a device, and bits 0 and 1 the console's input and output.
         EXPECT_EQ(r.dx(), 0x80D3);
       }},
      {"a file forced onto handle 1 takes 02h and 09h",
       createName() + movCx(1) + movAx(0x4600) + int21 + Bytes{0xB4, 0x02, 0xB2, '!', 0xCD, 0x21} + movDx(textOffset) +
           movAx(0x0900) + int21,
       "O.TXT",
       "hi$",
       {},
       [](const HandleRun& r) {
         // The 02h character comes first, then the 09h string without the $ that ends it.
         EXPECT_EQ(kolcantest::readWholeFile(r.directory / "O.TXT"), "!hi");
         EXPECT_EQ(r.result.output, "");
         EXPECT_EQ(cellAt(r, 0), ' ');
       }},
      {"a file forced onto handle 0 gives 08h and 07h its bytes, then Ctrl-Z",
       openName(0) + movCx(0) + movAx(0x4600) + int21 + Bytes{0xB4, 0x08, 0xCD, 0x21} + saveAl +
           Bytes{0xB4, 0x07, 0xCD, 0x21},
       "IN.TXT", "", withFile("IN.TXT", "q"),
       [](const HandleRun& r) {
         EXPECT_EQ(r.dx() & 0xFF, 'q');
         // The file holds one byte, which 08h took, so 07h meets the end and returns 1Ah.
         EXPECT_EQ(r.ax() & 0xFF, 0x1A);
         EXPECT_FALSE(r.result.keysTaken);
       }},
      {"NUL forced onto handle 1 swallows 09h",
       openName(1) + movCx(1) + movAx(0x4600) + int21 + movDx(textOffset) + movAx(0x0900) + int21,
       "NUL",
       "gone$",
       {},
       [](const HandleRun& r) {
         EXPECT_EQ(r.result.output, "");
         EXPECT_EQ(cellAt(r, 0), ' ');
       }},
  });
}

// An unwritten file of C: reads 0042h: 40h for not yet written plus drive 2. On the real console
// handle 0 can be written as well as read, while a redirected input accepts no writes.
TEST(DosHandles, RedirectedStandardHandlesAreFiles) {
  runRows({
      {"handle 0 from a file is an unwritten file of C:", movBx(0) + informationOfBx(), "", "", inputFromFile,
       [](const HandleRun& r) { EXPECT_EQ(r.dx(), 0x0042); }},
      {"writing to handle 0 from a file is refused", movBx(0) + writeText(1), "", "x", inputFromFile,
       [](const HandleRun& r) { EXPECT_TRUE(r.failed(0x05)); }},
      {"writing to handle 0 on the console shows the text",
       movBx(0) + writeText(2),
       "",
       "ok",
       {},
       [](const HandleRun& r) {
         EXPECT_TRUE(r.ok(2));
         EXPECT_EQ(r.result.output, "ok");
       }},
      {"reading redirected handle 0 gives the file's bytes",
       movBx(0) + movCx(8) + movDx(textOffset) + movAx(0x3F00) + int21, "", "", inputFromFile,
       [](const HandleRun& r) {
         EXPECT_TRUE(r.ok(3));
         EXPECT_EQ(r.result.bytesAt(textOffset, 3), "abc");
       }},
  });
}

// Each opened by 3Ch and written to: the bits 4400h gives, and nothing made on the host.
TEST(DosHandles, DeviceNamesOpenDevicesInAnyDirectoryAndCase) {
  const struct {
    const char* name;
    uint16_t information;
  } devices[] = {
      {"NUL", 0x8084},  {"nul.txt", 0x8084}, {"C:\\SUB\\Nul", 0x8084}, {"con", 0x80D3},
      {"PRN", 0x80C0},  {"aux.dat", 0x80C0}, {"CLOCK$", 0x80C8},       {"COM1", 0x80C0},
      {"com4", 0x80C0}, {"LPT1", 0x80C0},    {"sub\\lpt3.x", 0x80C0},
  };
  std::vector<Row> rows;
  for (const auto& d : devices) {
    uint16_t information = d.information;
    // The last call is the write, so AX in the check is its count of 2, while the device word was
    // saved before it. SUB is made for the names that have a directory in them.
    rows.push_back({d.name, createName() + informationOfBx() + writeText(2), d.name, "ok", withDirectory("SUB"),
                    [information](const HandleRun& r) {
                      EXPECT_TRUE(r.ok(2));
                      EXPECT_EQ(r.dx(), information);
                      // SUB alone remains, so even a name with an extension such as nul.txt made
                      // no file.
                      EXPECT_EQ(r.entries(), std::vector<std::string>{"SUB"});
                    }});
  }
  runRows(rows);
}

TEST(DosHandles, DevicesReadAsEndOfFileAndNeedTheirDirectory) {
  // Reads from the handle openName left in BX; at the end of file the call succeeds with a count
  // of 0, so the rows expect ok(0) and not an error.
  const Bytes readTen = movCx(10) + movDx(textOffset) + movAx(0x3F00) + int21;
  runRows({
      {"NUL reads as end of file",
       openName(0) + readTen,
       "NUL",
       "",
       {},
       [](const HandleRun& r) { EXPECT_TRUE(r.ok(0)); }},
      {"a host file named like a device is not seen", openName(0) + readTen, "NUL", "", withFile("NUL", "data"),
       [](const HandleRun& r) { EXPECT_TRUE(r.ok(0)); }},
      {"CON written to shows on the console",
       openName(1) + writeText(2),
       "CON",
       "hi",
       {},
       [](const HandleRun& r) { EXPECT_EQ(r.result.output, "hi"); }},
      {"a device in a missing directory is a missing path",
       openName(0),
       "NOSUCH\\NUL",
       "",
       {},
       [](const HandleRun& r) { EXPECT_TRUE(r.failed(0x03)); }},
      {"a device cannot be deleted",
       movDx(dataOffset) + movAx(0x4100) + int21,
       "PRN",
       "",
       {},
       [](const HandleRun& r) { EXPECT_TRUE(r.failed(0x05)); }},
      {"no directory is made by a device's name",
       movDx(dataOffset) + movAx(0x3900) + int21,
       "LPT2",
       "",
       {},
       [](const HandleRun& r) {
         EXPECT_TRUE(r.failed(0x05));
         EXPECT_TRUE(r.entries().empty());
       }},
  });
}

TEST(DosHandles, NamesToCreateMayHoldNoWildcards) {
  const Bytes create = movDx(dataOffset) + movCx(0) + movAx(0x3C00) + int21;
  const Bytes createNew = movDx(dataOffset) + movCx(0) + movAx(0x5B00) + int21;
  // 6Ch takes the name in SI, since DX holds the action; BX = 2 asks for reading and writing.
  const Bytes extended = movSi(dataOffset) + movBx(2) + movCx(0) + movDx(0x0011) + movAx(0x6C00) + int21;
  // The new name is taken from ES:DI. ES needs no loading, as a COM program starts with it equal
  // to DS.
  const Bytes rename = movDx(dataOffset) + movDi(textOffset) + movAx(0x5600) + int21;
  auto pathNotFound = [](const HandleRun& r) {
    EXPECT_TRUE(r.failed(0x03));
    EXPECT_TRUE(r.entries().empty());
  };
  runRows({
      {"3Ch with *", create, "A*.TXT", "", {}, pathNotFound},
      {"3Ch with ?", create, "A?.TXT", "", {}, pathNotFound},
      {"5Bh with ?", createNew, "?.X", "", {}, pathNotFound},
      {"6Ch with *", extended, "*.*", "", {}, pathNotFound},
      {"56h to a name with *", rename, "A.TXT", std::string("B*.TXT\0", 7), withFile("A.TXT"),
       [](const HandleRun& r) {
         // The error here is 02h, not the 03h of the create calls, and the source file must keep
         // its name.
         EXPECT_TRUE(r.failed(0x02));
         EXPECT_EQ(r.entries(), std::vector<std::string>{"A.TXT"});
       }},
  });
}

// 6Ch: DX's low nibble for a file that exists (1 open, 2 replace), high for
// one that does not (1 create); CX tells what was done.
TEST(DosHandles, CreateNewAndExtendedOpen) {
  auto extended = [](uint16_t action) {
    return movSi(dataOffset) + movBx(2) + movCx(0) + movDx(action) + movAx(0x6C00) + int21 + saveCx;
  };
  // Checks CX and the file's content together: action 0012h on a file holding "old" gives 3 and an
  // empty file, while 0011h gives 1 and leaves "old" in place.
  auto taken = [](uint16_t cx, std::string content) {
    return [cx, content](const HandleRun& r) {
      EXPECT_FALSE(r.carry());
      EXPECT_EQ(r.cx(), cx);
      EXPECT_EQ(kolcantest::readWholeFile(r.directory / "F.TXT"), content);
    };
  };
  runRows({
      {"5Bh on an existing file", movDx(dataOffset) + movCx(0) + movAx(0x5B00) + int21, "F.TXT", "", withFile("F.TXT"),
       [](const HandleRun& r) { EXPECT_TRUE(r.failed(0x50)); }},
      {"5Bh makes a missing file",
       movDx(dataOffset) + movCx(0) + movAx(0x5B00) + int21,
       "f.txt",
       "",
       {},
       [](const HandleRun& r) {
         EXPECT_FALSE(r.carry());
         // The name was given in lower case but appears on the host in upper case.
         EXPECT_EQ(r.entries(), std::vector<std::string>{"F.TXT"});
       }},
      {"6Ch opens an existing file", extended(0x0011), "F.TXT", "", withFile("F.TXT"), taken(1, "old")},
      {"6Ch replaces an existing file", extended(0x0012), "F.TXT", "", withFile("F.TXT"), taken(3, "")},
      {"6Ch creates a missing file", extended(0x0010), "F.TXT", "", {}, taken(2, "")},
      {"6Ch fails on an existing file", extended(0x0010), "F.TXT", "", withFile("F.TXT"),
       [](const HandleRun& r) { EXPECT_TRUE(r.failed(0x50)); }},
      {"6Ch fails on a missing file",
       extended(0x0001),
       "F.TXT",
       "",
       {},
       [](const HandleRun& r) { EXPECT_TRUE(r.failed(0x02)); }},
      {"6Ch opens a device",
       extended(0x0001) + movBxAx + informationOfBx(),
       "NUL",
       "",
       {},
       [](const HandleRun& r) { EXPECT_EQ(r.dx(), 0x8084); }},
  });
}

// The first two arguments parsed as DOS parses an FCB: drive, then name and
// extension in upper case and blank-filled, * as ? to the field's end.
TEST(DosHandles, TheProgramSegmentPrefixHoldsTheArgumentsAsFcbs) {
  // The drive byte is 0 when no drive is given, 1 for A: and 2 for B:. It is built with
  // std::string(1, '\0') because a literal starting with a zero would make an empty string. For
  // "b:?a*.*" the first * fills six places and the second three, giving ?A and nine question
  // marks. A slash or backslash ends the name, so "dir\f.txt" leaves only DIR.
  const struct {
    std::vector<std::string> arguments;
    std::string first, second;  // drive byte and 11 name bytes
  } cases[] = {
      {{}, std::string(1, '\0') + "           ", std::string(1, '\0') + "           "},
      {{"foo.txt"}, std::string(1, '\0') + "FOO     TXT", std::string(1, '\0') + "           "},
      {{"A:X", "*.c"}, "\x01X          ", std::string(1, '\0') + "????????C  "},
      {{"longername.text", "b:?a*.*"}, std::string(1, '\0') + "LONGERNATEX", "\x02?A?????????"},
      {{"/x", "dir\\f.txt"}, std::string(1, '\0') + "           ", std::string(1, '\0') + "DIR        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments[0]);
    DosMachine machine;
    machine.setArguments(c.arguments);
    // The program does nothing but exit, so the fields hold what was there at its start.
    RunResult result = machine.run(movAx(0x4C00) + int21);
    // Twelve bytes are the drive, eight of name and three of extension; the second block lies 10h
    // after the first.
    EXPECT_EQ(result.bytesAt(0x5C, 12), c.first);
    EXPECT_EQ(result.bytesAt(0x6C, 12), c.second);
  }
}

// With "/" as drive C: the host's whole tree is on it, however deep.
TEST(DosHandles, TheHostRootAsDriveCReachesEverySubdirectory) {
  kolcantest::TempDirectory directory("dos-handles");
  fs::create_directories(directory.path() / "A" / "B");
  kolcantest::writeWholeFile(directory.path() / "A" / "B" / "F.TXT", "deep");
  runner::DosFiles files("/", false, false);
  runner::DosResult opened = files.open((directory.path() / "A" / "B" / "F.TXT").string(), 0);
  // On failure value holds an error code, which must not go on to read as a handle.
  ASSERT_FALSE(opened.carry) << "error " << opened.value;
  uint8_t bytes[8] = {};
  EXPECT_EQ(files.read(opened.value, bytes, sizeof bytes).value, 4);
  EXPECT_FALSE(files.create((directory.path() / "A" / "B" / "NEW.TXT").string()).carry);
  EXPECT_TRUE(fs::exists(directory.path() / "A" / "B" / "NEW.TXT"));
  EXPECT_FALSE(files.changeDirectory((directory.path() / "A").string()).carry);
  // A relative name with a backslash resolves from the directory just set, so this reaches
  // A/B/F.TXT again.
  EXPECT_FALSE(files.open("B\\F.TXT", 0).carry);
}

}  // namespace
}  // namespace runnertest
