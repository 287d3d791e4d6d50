// Every DOS and BIOS function the machine offers, one row each: registers
// in, then registers, flags, memory, screen, output and files out. Each row
// is a short hand-assembled call; an epilogue keeps AX at 1F0h and the
// flags at 1F2h before it ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <set>

#include "tests/runner/dos/call_rows.h"
#include "tests/support/file_size_limit.h"
#include "tests/tui/textedit/local_time.h"

namespace runnertest {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Text goes in as characters and the machine supplies the scan codes: a typed "a" reaches INT 16h
// as 1E61h. Rows that need a certain scan code, a grey key or a shift state call setKeys with
// whole key words instead.
void keys(DosMachine& m, const std::string& typed) { m.setInput(typed); }
// The name is used as given, with no change of case. On a case-sensitive host "a.txt" therefore
// stays lower case, and the 3Dh and 4Eh rows that look it up as A.TXT depend on that.
void file(DosMachine& m, const std::string& name, const std::string& bytes) {
  kolcantest::writeWholeFile(m.directory() / name, bytes);
}
// The returned function is called later, when the row has its machine, so it captures a copy of
// the text and not a reference to the parameter.
auto typed(std::string text) {
  return [text](DosMachine& m) { keys(m, text); };
}
// Several file rows count on the six default bytes: 42h expects a size of 6, 3Fh reads "abcd", the
// cut at position 2 leaves "ab", and two bytes written at the start give "zzcdef". A change to the
// default breaks those checks.
auto withFile(std::string name, std::string bytes = "abcdef") {
  return [name, bytes](DosMachine& m) { file(m, name, bytes); };
}

// mov dx,180h; mov ax,3Dxxh; int 21h; mov bx,ax: the file at 180h opened.
Bytes openData(uint8_t mode) { return {0xBA, 0x80, 0x01, 0xB8, mode, 0x3D, 0xCD, 0x21, 0x8B, 0xD8}; }

// A row is a title, the code, the bytes placed at 180h, a setup for the machine and a check of the
// finished run; {} in place of the setup means there is nothing to prepare. In the 08h row the
// code goes on to exit with 9, so a Ctrl-C that failed to end the program would show as an
// ordinary exit. The extended key row moves the first AL to BL, because the second 07h overwrites
// AL.
const CallRow consoleRows[] = {
    // clang-format off
    {"01h reads a key and echoes it", {0xB4, 0x01, 0xCD, 0x21}, "", typed("k"),
     [](const CallRun& r) { EXPECT_EQ(r.al(), 'k'); EXPECT_EQ(r.result.output, "k"); }},
    {"02h writes DL", {0xB2, 'A', 0xB4, 0x02, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.output, "A"); }},
    {"06h writes a DL other than FFh", {0xB2, 'B', 0xB4, 0x06, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.output, "B"); }},
    {"06h FFh takes a waiting key unechoed, ZF clear", {0xB2, 0xFF, 0xB4, 0x06, 0xCD, 0x21}, "", typed("z"),
     [](const CallRun& r) { EXPECT_EQ(r.al(), 'z'); EXPECT_FALSE(r.zero()); EXPECT_EQ(r.result.output, ""); }},
    {"06h FFh without a key: ZF set, AL 0", {0xB2, 0xFF, 0xB4, 0x06, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.al(), 0); EXPECT_TRUE(r.zero()); }},
    {"07h reads without echo, Ctrl-C is a key", {0xB4, 0x07, 0xCD, 0x21}, "", typed("\x03"),
     [](const CallRun& r) { EXPECT_EQ(r.al(), 3); EXPECT_EQ(r.result.output, ""); }},
    {"08h: Ctrl-C echoes ^C and the default INT 23h ends the program", {0xB4, 0x08, 0xCD, 0x21, 0xB4, 0x4C, 0xB0, 9, 0xCD, 0x21}, "",
     typed("\x03"), [](const CallRun& r) { EXPECT_EQ(r.result.stop, runner::Stop::breakAbort); EXPECT_EQ(r.result.output, "^C\r\n"); }},
    {"09h writes up to the $", {0xBA, 0x80, 0x01, 0xB4, 0x09, 0xCD, 0x21}, "Hi$x", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.output, "Hi"); EXPECT_EQ(r.al(), '$'); }},
    {"0Bh: a key waits", {0xB4, 0x0B, 0xCD, 0x21}, "", typed("a"), [](const CallRun& r) { EXPECT_EQ(r.al(), 0xFF); }},
    {"0Bh: no key", {0xB4, 0x0B, 0xCD, 0x21}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.al(), 0x00); }},
    {"0Ch drops the keys typed ahead", {0xB8, 0x00, 0x0C, 0xCD, 0x21, 0xB4, 0x0B, 0xCD, 0x21}, "", typed("ab"),
     [](const CallRun& r) { EXPECT_EQ(r.al(), 0x00); }},
    {"07h: an extended key comes as 00h, then its scan code",
     {0xB4, 0x07, 0xCD, 0x21, 0x88, 0xC3, 0xB4, 0x07, 0xCD, 0x21}, "",
     [](DosMachine& m) { m.setKeys({0x4800}); }, [](const CallRun& r) { EXPECT_EQ(r.r().bl(), 0); EXPECT_EQ(r.al(), 0x48); }},
    // clang-format on
};

// The program's segment is 1000h. Shrinking its block to 1000h paragraphs ends it at 2000h, which
// is the segment 48h must then return. The 25h row loads DS with 1234h for the vector and ends
// with push cs; pop ds, since the epilogue stores through DS. The 33h row puts 7 in DL first, so
// the 0 it checks must come from the call. The date and time rows expect a fixed clock: 0C18h is
// month 12, day 24, and 0C22h is 12:34.
const CallRow systemRows[] = {
    // clang-format off
    {"0Eh: drives A: to C:", {0xB2, 0x02, 0xB4, 0x0E, 0xCD, 0x21}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.al(), 3); }},
    {"19h: the drive is C:", {0xB4, 0x19, 0xCD, 0x21}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.al(), 2); }},
    {"1Ah sets the DTA, 2Fh gives it", {0xBA, 0x80, 0x01, 0xB4, 0x1A, 0xCD, 0x21, 0xB4, 0x2F, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.r().bx, 0x180); EXPECT_EQ(r.r().es, 0x1000); }},
    {"25h sets a vector, 35h gives it",
     {0xB8, 0x34, 0x12, 0x8E, 0xD8, 0xBA, 0x78, 0x56, 0xB8, 0x60, 0x25, 0xCD, 0x21, 0xB8, 0x60, 0x35, 0xCD, 0x21, 0x0E, 0x1F},
     "", {}, [](const CallRun& r) { EXPECT_EQ(r.r().bx, 0x5678); EXPECT_EQ(r.r().es, 0x1234); }},
    {"2Ah: the host's date", {0xB4, 0x2A, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 2026); EXPECT_EQ(r.r().dx, 0x0C18); EXPECT_EQ(r.al(), 4); }},
    {"2Ch: the host's time", {0xB4, 0x2C, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 0x0C22); EXPECT_EQ(r.r().dh(), 56); }},
    {"30h: DOS 5.0", {0xB4, 0x30, 0xCD, 0x21}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.ax(), 0x0005); }},
    {"33h 00h: Ctrl-C checking is off", {0xB8, 0x00, 0x33, 0xB2, 0x07, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.r().dl(), 0); }},
    {"48h fails while the program owns all memory", {0xBB, 0x10, 0x00, 0xB4, 0x48, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 8); EXPECT_EQ(r.r().bx, 0); }},
    {"4Ah shrinks the program's block, then 48h succeeds",
     {0xBB, 0x00, 0x10, 0xB4, 0x4A, 0xCD, 0x21, 0xBB, 0x10, 0x00, 0xB4, 0x48, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_EQ(r.ax(), 0x2000); }},
    {"49h of a block DOS did not give: error 9", {0xB8, 0x34, 0x12, 0x8E, 0xC0, 0xB4, 0x49, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 9); }},
    {"4Dh: the exit code of the last child", {0xB4, 0x4D, 0xCD, 0x21}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.ax(), 0); }},
    {"INT 20h ends the program", {0xCD, 0x20}, "", {},
     [](const CallRun& r) { EXPECT_TRUE(r.result.exited); EXPECT_EQ(r.result.exitCode, 0); }},
    {"a RET to the PSP ends the program", {0xC3}, "", {}, [](const CallRun& r) { EXPECT_TRUE(r.result.exited); }},
    {"INT 3 returns as DOS's default handler does", {0xCC, 0xBB, 0x07, 0x00}, "", {},
     [](const CallRun& r) { EXPECT_TRUE(r.result.exited); EXPECT_EQ(r.r().bx, 7); }},
    {"a divide overflow prints its message and ends the program", {0x33, 0xC9, 0xF6, 0xF1}, "", {},
     [](const CallRun& r) {
       // The stop reason tells this ending from a normal exit, which the output alone could not
       // do.
       EXPECT_EQ(r.result.stop, runner::Stop::divideOverflow);
       EXPECT_EQ(r.result.output, "Divide overflow\r\n");
       // The address is that of the DIV itself, not of the instruction after it: xor cx,cx fills
       // 0100h and 0101h, so div cl stands at 0102h.
       EXPECT_EQ(r.result.fault, "the program was ended by a divide overflow at 1000:0102");
     }},
    {"a handler set with 25h is entered and returns",
     {0xBA, 0x80, 0x01, 0xB8, 0x60, 0x25, 0xCD, 0x21, 0xCD, 0x60}, "\xBB\x07\x00\xCF"s, {},
     [](const CallRun& r) { EXPECT_EQ(r.r().bx, 7); }},
    {"a Ctrl-C handler that returns repeats the function",
     {0xBA, 0x80, 0x01, 0xB8, 0x23, 0x25, 0xCD, 0x21, 0x33, 0xF6, 0xB4, 0x01, 0xCD, 0x21}, "\x46\xCF", typed("\x03k"),
     [](const CallRun& r) { EXPECT_EQ(r.r().si, 1); EXPECT_EQ(r.al(), 'k'); EXPECT_EQ(r.result.output, "^C\r\nk"); }},
    // clang-format on
};

// The name is compared as the host does it. On a case-sensitive host, finding "LONGERNA.TEX" also
// proves that the new name was put in upper case.
bool exists(const CallRun& r, const std::string& name) { return fs::exists(r.directory / name); }

// Path names at 180h need their closing zero, hence the s literals, which keep embedded zeros.
// Where a second item is wanted at 190h, "A.TXT" is followed by eleven zeros: 5 + 11 = 16 bytes.
// Handles 0 to 4 are taken at the start, so the first one opened, created or duplicated is 5. Code
// that follows openData finds the handle in BX; the 46h row passes it on as the source, with 1 in
// CX as the handle to be redirected.
const CallRow fileRows[] = {
    // clang-format off
    {"39h makes a directory, 3Bh enters it, 47h names it",
     {0xBA, 0x80, 0x01, 0xB4, 0x39, 0xCD, 0x21, 0xBA, 0x80, 0x01, 0xB4, 0x3B, 0xCD, 0x21, 0xB2, 0x00, 0xBE, 0xA0, 0x01,
      0xB4, 0x47, 0xCD, 0x21},
     "sub\0"s, {}, [](const CallRun& r) { EXPECT_TRUE(fs::is_directory(r.directory / "SUB")); EXPECT_EQ(r.result.bytesAt(0x1A0, 4), "SUB\0"s); }},
    {"3Ah removes an empty directory", {0xBA, 0x80, 0x01, 0xB4, 0x3A, 0xCD, 0x21}, "OLD\0"s,
     [](DosMachine& m) { fs::create_directory(m.directory() / "OLD"); },
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_FALSE(exists(r, "OLD")); }},
    {"3Ch names a new file as DOS does: upper case, 8.3", {0xBA, 0x80, 0x01, 0x33, 0xC9, 0xB4, 0x3C, 0xCD, 0x21},
     "longername.text\0"s, {}, [](const CallRun& r) { EXPECT_EQ(r.ax(), 5); EXPECT_TRUE(exists(r, "LONGERNA.TEX")); }},
    {"3Dh finds a file named in another case", openData(0x00), "A.TXT\0"s, withFile("a.txt"),
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_EQ(r.ax(), 5); }},
    {"3Dh of a missing file: error 2", openData(0x00), "NONE.TXT\0"s, {},
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 2); }},
    {"3Dh in a missing directory: error 3", openData(0x00), "NO\\A.TXT\0"s, {},
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 3); }},
    {"3Dh with access code 7: error 0Ch", openData(0x07), "A.TXT\0"s, withFile("A.TXT"),
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 0x0C); }},
    {"3Eh closes, a second close is error 6",
     openData(0x00) + Bytes{0xB4, 0x3E, 0xCD, 0x21, 0xB4, 0x3E, 0xCD, 0x21}, "A.TXT\0"s, withFile("A.TXT"),
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 6); }},
    {"3Fh reads from a file", openData(0x00) + Bytes{0xB9, 0x04, 0x00, 0xBA, 0xA0, 0x01, 0xB4, 0x3F, 0xCD, 0x21},
     "A.TXT\0"s, withFile("A.TXT"), [](const CallRun& r) { EXPECT_EQ(r.ax(), 4); EXPECT_EQ(r.result.bytesAt(0x1A0, 4), "abcd"); }},
    {"3Fh on handle 0 at the end of redirected input gives AX 0",
     {0x33, 0xDB, 0xB9, 0x04, 0x00, 0xBA, 0xA0, 0x01, 0xB4, 0x3F, 0xCD, 0x21}, "",
     [](DosMachine& m) { m.setInput("", DosMachine::Input::RedirectedFile); },
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_EQ(r.ax(), 0); }},
    {"40h to handle 1", {0xBB, 0x01, 0x00, 0xB9, 0x02, 0x00, 0xBA, 0x80, 0x01, 0xB4, 0x40, 0xCD, 0x21}, "xy", {},
     [](const CallRun& r) { EXPECT_EQ(r.ax(), 2); EXPECT_EQ(r.result.output, "xy"); }},
    {"40h of 0 bytes cuts the file at its position",
     openData(0x02) + Bytes{0xB8, 0x00, 0x42, 0x33, 0xC9, 0xBA, 0x02, 0x00, 0xCD, 0x21, 0x33, 0xC9, 0xB4, 0x40, 0xCD, 0x21},
     "A.TXT\0"s, withFile("A.TXT"), [](const CallRun& r) { EXPECT_EQ(kolcantest::readWholeFile(r.directory / "A.TXT"), "ab"); }},
    {"41h deletes a file", {0xBA, 0x80, 0x01, 0xB4, 0x41, 0xCD, 0x21}, "A.TXT\0"s, withFile("A.TXT"),
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_FALSE(exists(r, "A.TXT")); }},
    {"42h from the end gives the size in DX:AX", openData(0x00) + Bytes{0xB8, 0x02, 0x42, 0x33, 0xC9, 0x33, 0xD2, 0xCD, 0x21},
     "A.TXT\0"s, withFile("A.TXT"), [](const CallRun& r) { EXPECT_EQ(r.ax(), 6); EXPECT_EQ(r.r().dx, 0); }},
    {"43h 00h: a file's attributes", {0xBA, 0x80, 0x01, 0xB8, 0x00, 0x43, 0xCD, 0x21}, "A.TXT\0"s, withFile("A.TXT"),
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_EQ(r.r().cx, 0x20); }},
    {"43h 01h: read-only takes the write permission away",
     {0xBA, 0x80, 0x01, 0xB9, 0x01, 0x00, 0xB8, 0x01, 0x43, 0xCD, 0x21}, "A.TXT\0"s, withFile("A.TXT"),
     [](const CallRun& r) { EXPECT_EQ(fs::status(r.directory / "A.TXT").permissions() & fs::perms::owner_write, fs::perms::none); }},
    {"44h 00h: handle 1 is the console device", {0xBB, 0x01, 0x00, 0xB8, 0x00, 0x44, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.r().dx, 0x80D3); }},
    {"45h duplicates a handle into the first free one", {0xBB, 0x01, 0x00, 0xB4, 0x45, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.ax(), 5); }},
    {"46h makes handle 1 write into a file",
     openData(0x01) + Bytes{0xB9, 0x01, 0x00, 0xB4, 0x46, 0xCD, 0x21, 0xBB, 0x01, 0x00, 0xB9, 0x02, 0x00, 0xBA, 0x90, 0x01,
                            0xB4, 0x40, 0xCD, 0x21},
     "A.TXT\0\0\0\0\0\0\0\0\0\0\0zz"s, withFile("A.TXT"),
     [](const CallRun& r) { EXPECT_EQ(r.result.output, ""); EXPECT_EQ(kolcantest::readWholeFile(r.directory / "A.TXT"), "zzcdef"); }},
    {"56h renames a file", {0xBA, 0x80, 0x01, 0xBF, 0x90, 0x01, 0xB4, 0x56, 0xCD, 0x21},
     "A.TXT\0\0\0\0\0\0\0\0\0\0\0B.TXT\0"s, withFile("A.TXT"),
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_TRUE(exists(r, "B.TXT")); EXPECT_FALSE(exists(r, "A.TXT")); }},
    {"57h 00h: a file's DOS time and date", openData(0x00) + Bytes{0xB8, 0x00, 0x57, 0xCD, 0x21}, "A.TXT\0"s,
     [](DosMachine& m) {
       // The file has to be written before its times are set, because writing it afterwards would
       // give it the present time.
       file(m, "A.TXT", "x");
       // The two values are the access and the modification time, built as local time because DOS
       // stamps carry no zone. 03:04:00 packs into CX as 3 << 11 | 4 << 5 with no seconds, and 2
       // January 2020 into DX as 40 << 9 | 1 << 5 | 2, the year being counted from 1980.
       const struct utimbuf when = {localTime(2020, 1, 2, 3, 4), localTime(2020, 1, 2, 3, 4)};
       utime((m.directory() / "A.TXT").c_str(), &when);
     },
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 3 << 11 | 4 << 5); EXPECT_EQ(r.r().dx, 40 << 9 | 1 << 5 | 2); }},
    // clang-format on
};

// 4Eh, copy the found name to 1A0h, 4Fh, copy to 1B0h, 4Fh again.
const Bytes findThree = {0xBA, 0x80, 0x01, 0xB9, 0x00, 0x00, 0xB4, 0x4E, 0xCD, 0x21, 0xBE, 0x9E, 0x00, 0xBF,
                         0xA0, 0x01, 0xB9, 0x0D, 0x00, 0xF3, 0xA4, 0xB4, 0x4F, 0xCD, 0x21, 0xBE, 0x9E, 0x00,
                         0xBF, 0xB0, 0x01, 0xB9, 0x0D, 0x00, 0xF3, 0xA4, 0xB4, 0x4F, 0xCD, 0x21};

// The program never sets a DTA, so results land in the default one at offset 80h of the PSP, with
// the name 1Eh further on at 9Eh. Each name is copied away before the next 4Fh overwrites it; 13
// bytes hold the longest 8.3 name and its zero.
const CallRow searchRows[] = {
    {"4Eh/4Fh give 8.3 host names upper-cased and skip the others, then error 12h", findThree, "*.TXT\0"s,
     [](DosMachine& m) {
       // Two of these five should be found. "longername.txt" has too long a base name and
       // "x.y.txt" has two dots, so neither is an 8.3 name, and "c.dat" does not match the
       // pattern.
       for (const char* name : {"a.txt", "B.TXT", "longername.txt", "c.dat", "x.y.txt"}) file(m, name, "1");
       // The name matches *.TXT, but the search is made with attribute 0 in CX, which asks for no
       // directories.
       fs::create_directory(m.directory() / "D.TXT");
     },
     [](const CallRun& r) {
       // Carry and AX come from the third search call. They show that the list ended after two
       // names, so a third match would fail here.
       EXPECT_TRUE(r.carry());
       EXPECT_EQ(r.ax(), 0x12);
       // The host may list a directory in any order, so the names are compared as a set. Six bytes
       // take in the closing zero of "A.TXT", and the same name found twice would leave a set of
       // one and fail.
       std::set<std::string> names = {r.result.bytesAt(0x1A0, 6), r.result.bytesAt(0x1B0, 6)};
       EXPECT_EQ(names, (std::set<std::string>{"A.TXT\0"s, "B.TXT\0"s}));
     }},
};

// A text page cell has the attribute in its high byte and the character in its low byte, at row *
// 80 + column, so cell 1999 is row 24, column 79. Key words have the scan code above the
// character. In the 12h row the shift state 0Ch is Ctrl (4) plus Alt (8), and AH 03h adds the left
// Ctrl and left Alt bits. The row about released keys waits CX:DX = 000F4240h, 1,000,000
// microseconds, before it asks again.
const CallRow biosRows[] = {
    // clang-format off
    {"10h 02h sets the cursor, 03h gives it", {0xB4, 0x02, 0xB7, 0x00, 0xBA, 0x05, 0x0A, 0xCD, 0x10, 0xB4, 0x03, 0xCD, 0x10},
     "", {}, [](const CallRun& r) { EXPECT_EQ(r.r().dx, 0x0A05); }},
    {"10h 09h writes a character and attribute CX times", {0xB8, 0x41, 0x09, 0xBB, 0x1E, 0x00, 0xB9, 0x03, 0x00, 0xCD, 0x10},
     "", {},
     [](const CallRun& r) {
       // CX is 3, so cells 0 to 2 change. Cell 2 is the last one written and cell 3 must still be
       // a blank in attribute 07h; together they catch a count that is one off either way.
       EXPECT_EQ(r.result.textPage[2], 0x1E41);
       EXPECT_EQ(r.result.textPage[3], 0x0720);
     }},
    {"10h 0Eh writes at the cursor and moves it", {0xB8, 0x48, 0x0E, 0xCD, 0x10, 0xB4, 0x03, 0xCD, 0x10}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.textPage[0] & 0xFF, 'H'); EXPECT_EQ(r.r().dx, 0x0001); }},
    {"10h 06h with AL 0 clears a window with BH", {0xB8, 0x00, 0x06, 0xB7, 0x1F, 0x33, 0xC9, 0xBA, 0x4F, 0x18, 0xCD, 0x10},
     "", {}, [](const CallRun& r) { EXPECT_EQ(r.result.textPage[0], 0x1F20); EXPECT_EQ(r.result.textPage[1999], 0x1F20); }},
    {"10h 00h 13h, 0Ch sets a pixel, 0Dh reads it",
     {0xB8, 0x13, 0x00, 0xCD, 0x10, 0xB8, 0x05, 0x0C, 0xB9, 0x0A, 0x00, 0xBA, 0x14, 0x00, 0xCD, 0x10, 0xB4, 0x0D, 0xCD, 0x10},
     "", {}, [](const CallRun& r) { EXPECT_EQ(r.al(), 5); }},
    {"10h 0Fh: mode 3, 80 columns", {0xB4, 0x0F, 0xCD, 0x10}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.ax(), 0x5003); }},
    {"16h 00h: scan code and character", {0xB4, 0x00, 0xCD, 0x16}, "", typed("a"),
     [](const CallRun& r) { EXPECT_EQ(r.ax(), 0x1E61); }},
    {"16h 01h: ZF set without a key", {0xB4, 0x01, 0xCD, 0x16}, "", {}, [](const CallRun& r) { EXPECT_TRUE(r.zero()); }},
    {"16h 11h shows a grey key, 00h gives it as the classic one", {0xB4, 0x11, 0xCD, 0x16, 0x8B, 0xD8, 0xB4, 0x00, 0xCD, 0x16},
     "", [](DosMachine& m) { m.setKeys({0x48E0}); },
     [](const CallRun& r) { EXPECT_EQ(r.r().bx, 0x48E0); EXPECT_EQ(r.ax(), 0x4800); }},
    {"16h 00h passes over F11, which only 10h gives", {0xB4, 0x00, 0xCD, 0x16}, "",
     [](DosMachine& m) { m.setKeys({0x8500, 0x1E61}); }, [](const CallRun& r) { EXPECT_EQ(r.ax(), 0x1E61); }},
    {"16h 10h keeps a grey key's E0", {0xB4, 0x10, 0xCD, 0x16}, "", [](DosMachine& m) { m.setKeys({0x48E0}); },
     [](const CallRun& r) { EXPECT_EQ(r.ax(), 0x48E0); }},
    {"16h 02h and 12h: the Shift, Ctrl and Alt the key just read was typed with",
     {0xB4, 0x00, 0xCD, 0x16, 0xB4, 0x12, 0xCD, 0x16}, "", [](DosMachine& m) { m.setKeys({0x4DE0}, {0x0C}); },
     [](const CallRun& r) { EXPECT_EQ(r.ax(), 0x030C); }},
    {"16h 02h: a capital letter is typed with Shift", {0xB4, 0x00, 0xCD, 0x16, 0xB4, 0x02, 0xCD, 0x16}, "", typed("A"),
     [](const CallRun& r) { EXPECT_EQ(r.al(), 0x02); }},
    {"16h 02h: Ins flips the insert state", {0xB4, 0x00, 0xCD, 0x16, 0xB4, 0x02, 0xCD, 0x16}, "",
     [](DosMachine& m) { m.setKeys({0x52E0}); }, [](const CallRun& r) { EXPECT_EQ(r.al(), 0x80); }},
    {"16h 02h: the keys count as let go a while after the key was read",
     {0xB4, 0x00, 0xCD, 0x16, 0xB4, 0x86, 0xB9, 0x0F, 0x00, 0xBA, 0x40, 0x42, 0xCD, 0x15, 0xB4, 0x02, 0xCD, 0x16}, "",
     [](DosMachine& m) { m.setKeys({0x1E01}, {0x04}); }, [](const CallRun& r) { EXPECT_EQ(r.al(), 0x00); }},
    {"1Ah 01h sets the tick count that 00h then gives",
     {0xB4, 0x01, 0xB9, 0x12, 0x00, 0xBA, 0x56, 0x34, 0xCD, 0x1A, 0xB4, 0x00, 0xCD, 0x1A}, "",
     [](DosMachine& m) { m.setTickCount(5); },
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 0x12); EXPECT_EQ(r.r().dx, 0x3456); }},
    {"1Ah 02h: the host's time in BCD, CF clear", {0xF9, 0xB4, 0x02, 0xCD, 0x1A}, "", {},
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_EQ(r.r().cx, 0x1234); EXPECT_EQ(r.r().dx, 0x5600); }},
    {"1Ah 04h: the host's date in BCD, CF clear", {0xF9, 0xB4, 0x04, 0xCD, 0x1A}, "", {},
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); EXPECT_EQ(r.r().cx, 0x2026); EXPECT_EQ(r.r().dx, 0x1224); }},
    {"1Ah 00h: the tick count in CX:DX", {0xB4, 0x00, 0xCD, 0x1A}, "", [](DosMachine& m) { m.setTickCount(0x123456); },
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 0x12); EXPECT_EQ(r.r().dx, 0x3456); }},
    {"33h 03h: the mouse clamped to 639x199", {0xB8, 0x03, 0x00, 0xCD, 0x33}, "",
     [](DosMachine& m) { m.setMouse(1, 700, 300); },
     [](const CallRun& r) { EXPECT_EQ(r.r().bx, 1); EXPECT_EQ(r.r().cx, 639); EXPECT_EQ(r.r().dx, 199); }},
    {"33h 03h: a click between two calls is seen once", {0xB8, 0x03, 0x00, 0xCD, 0x33, 0x8B, 0xF3, 0xB8, 0x03, 0x00, 0xCD, 0x33},
     "",
     [](DosMachine& m) {
       // No button is down in this state: the click is already over when the program first asks,
       // and just the counts below tell of it.
       runner::Mouse::State s{0, 80, 16, {}};
       // One press and one release, both at 80,16. The first 03h must still report the button as
       // down, kept in SI, and the second must give the true state, 0.
       s.button[0] = {1, 1, 80, 16, 80, 16};
       m.setMouse(s);
     },
     [](const CallRun& r) { EXPECT_EQ(r.r().si, 1); EXPECT_EQ(r.r().bx, 0); }},
    {"33h 04h places the pointer, which 03h gives while the mouse stays",
     {0xB8, 0x04, 0x00, 0xB9, 0x64, 0x00, 0xBA, 0x32, 0x00, 0xCD, 0x33, 0xB8, 0x03, 0x00, 0xCD, 0x33}, "",
     [](DosMachine& m) { m.setMouse(0, 600, 150); }, [](const CallRun& r) { EXPECT_EQ(r.r().cx, 100); EXPECT_EQ(r.r().dx, 50); }},
    {"33h 04h: the pointer follows the mouse again once it moves",
     {0xB8, 0x04, 0x00, 0xB9, 0x64, 0x00, 0xBA, 0x32, 0x00, 0xCD, 0x33, 0xB8, 0x03, 0x00, 0xCD, 0x33}, "",
     [](DosMachine& m) { m.setMouseThen({0, 600, 150, {}}, {0, 300, 80, {}}); },
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 300); EXPECT_EQ(r.r().dx, 80); }},
    {"33h 05h: presses since the last call, where the last one was",
     {0xB8, 0x05, 0x00, 0x33, 0xDB, 0xCD, 0x33, 0x8B, 0xF3, 0xB8, 0x05, 0x00, 0x33, 0xDB, 0xCD, 0x33}, "",
     [](DosMachine& m) {
       // The left button is still held here, which is what AX reports in the check.
       runner::Mouse::State s{1, 80, 16, {}};
       // Two presses and one release fit a button that is still down. The release is at 8,8, away
       // from the press at 80,16, so a mix-up of the two positions would show in CX and DX.
       s.button[0] = {2, 1, 80, 16, 8, 8};
       m.setMouse(s);
     },
     [](const CallRun& r) {
       // SI keeps the count from the first call, BX holds that of the second. Reading the count
       // clears it, so 2 is followed by 0.
       EXPECT_EQ(r.r().si, 2);
       EXPECT_EQ(r.r().bx, 0);
       EXPECT_EQ(r.ax(), 1);
       // The position is from the second call, which had no new press to report: the place of the
       // last press outlives the clearing of the count.
       EXPECT_EQ(r.r().cx, 80);
       EXPECT_EQ(r.r().dx, 16);
     }},
    {"33h 07h and 08h keep the pointer in a range",
     {0xB8, 0x07, 0x00, 0xB9, 0x0A, 0x00, 0xBA, 0x64, 0x00, 0xCD, 0x33, 0xB8, 0x08, 0x00, 0x33, 0xC9, 0xBA, 0x32, 0x00,
      0xCD, 0x33, 0xB8, 0x03, 0x00, 0xCD, 0x33},
     "", [](DosMachine& m) { m.setMouse(0, 600, 150); },
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 100); EXPECT_EQ(r.r().dx, 50); }},
    {"33h 0Bh: motion since the last call", {0xB8, 0x0B, 0x00, 0xCD, 0x33}, "", [](DosMachine& m) { m.setMouse(0, 40, 16); },
     [](const CallRun& r) { EXPECT_EQ(r.r().cx, 40); EXPECT_EQ(r.r().dx, 16); }},
    {"15h 86h waits and succeeds", {0xB4, 0x86, 0xB9, 0x01, 0x00, 0x33, 0xD2, 0xF9, 0xCD, 0x15}, "", {},
     [](const CallRun& r) { EXPECT_FALSE(r.carry()); }},
    // clang-format on
};

// std::size takes the count from the array, so a row added to a table is run with no change here.
TEST(Services, Console) { runRows(consoleRows, std::size(consoleRows)); }
TEST(Services, System) { runRows(systemRows, std::size(systemRows)); }
TEST(Services, Files) { runRows(fileRows, std::size(fileRows)); }
TEST(Services, Search) { runRows(searchRows, std::size(searchRows)); }
TEST(Services, Bios) { runRows(biosRows, std::size(biosRows)); }

// A size limit (or a full disk) is a short write: carry clear, AX below CX.
TEST(Services, AWritePastASizeLimitIsShort) {
  // The program creates OUT.TXT, then writes 10 bytes from 180h, where DX still points: the name,
  // its zero and the two bytes after it. What they are does not matter, as the test looks at the
  // count. The row has no check of its own because it is not run through runRows.
  const CallRow row = {
      "40h past a size limit",
      {0xBA, 0x80, 0x01, 0x33, 0xC9, 0xB4, 0x3C, 0xCD, 0x21, 0x8B, 0xD8, 0xB9, 0x0A, 0x00, 0xB4, 0x40, 0xCD, 0x21},
      "OUT.TXT\0"s,
      {},
      {}};
  DosMachine machine;
  // The limit is set after the machine has been built and before the program runs. Being declared
  // later, it is also destroyed before the machine.
  FileSizeLimit limit(4);
  // program() turns the row into the full code with its epilogue, which is what makes ax() and
  // carry() readable below.
  CallRun run{machine.run(program(row)), machine.directory()};
  // AX and the flags are stored by the epilogue, so they mean nothing unless the program reached
  // its end.
  ASSERT_TRUE(run.result.exited) << run.result.fault;
  EXPECT_FALSE(run.carry());
  EXPECT_EQ(run.ax(), 4);
}

// A program waits, in a bounded loop, for its 0Ch handler to set a flag
// on a left press; the handler keeps what it was called with and changes
// BP, which the driver puts back.
TEST(Services, TheMouseEventHandlerIsCalledFarAtTheNextSliceAfterAPress) {
  // The program is loaded at 100h, so the handler's address 130h is offset 30h in this vector;
  // push cs; pop es gives its segment. The wait makes no DOS or BIOS call. LOOP leaves CX at 0, so
  // after the first pass of the outer loop a pass takes 65,536 turns, and DX ends the wait after
  // 400h passes if the flag never comes. BP is stored afterwards to show whether it survived.
  Bytes code = {0xB8, 0x0C, 0x00, 0xB9, 0x02, 0x00, 0xBA, 0x30, 0x01, 0x0E, 0x07, 0xCD,
                0x33,                                                                    // 0Ch: mask 2, ES:DX handler
                0xBD, 0x34, 0x12,                                                        // mov bp,1234h
                0xBA, 0x00, 0x04,                                                        // mov dx,400h
                0x80, 0x3E, 0x60, 0x01, 0x00, 0x75, 0x05, 0xE2, 0xF7, 0x4A, 0x75, 0xF4,  // wait for [160h]
                0x89, 0x2E, 0xF4, 0x01, 0xB8, 0x00, 0x4C, 0xCD, 0x21};                   // [1F4h] = bp; exit
  // Pads with NOPs up to the handler's offset. The code above is 28h bytes long; if it grew past
  // 30h, this call would cut its end off instead.
  code.resize(0x30, 0x90);
  // The flag is set last, when the registers are already stored and BP is spoilt, so the waiting
  // loop cannot go on too early. The flag at 160h and the words from 1E0h lie beyond the program,
  // which ends at 148h.
  const Bytes handler = {
      0xA3, 0xE0, 0x01, 0x89, 0x1E, 0xE2, 0x01, 0x89, 0x0E, 0xE4, 0x01, 0x89,
      0x16, 0xE6, 0x01, 0xBD, 0x00, 0x00, 0xC6, 0x06, 0x60, 0x01, 0x01, 0xCB};  // keep AX BX CX DX; bp = 0; flag; retf
  code.insert(code.end(), handler.begin(), handler.end());
  DosMachine machine;
  runner::Mouse::State pressed{1, 80, 16, {}};
  // One press and no release, in line with the button being held in the state above.
  pressed.button[0] = {1, 0, 80, 16, 0, 0};
  // The mouse starts idle and the press comes as a later change, so there is an event to report
  // after 0Ch has installed the handler.
  machine.setMouseThen({}, pressed);
  // The waiting loop calls no service, so the handler can be entered just by breaking in between
  // two of its instructions.
  machine.setTimeSlices();
  auto result = machine.run(code);
  ASSERT_TRUE(result.exited) << result.fault;
  EXPECT_EQ(result.byteAt(0x160), 1);
  EXPECT_EQ(result.wordAt(0x1E0), 0x02);  // a left press
  // BX is the buttons now held, while AX above is the event that caused the call. CX and DX are
  // the pointer's position.
  EXPECT_EQ(result.wordAt(0x1E2), 1);
  EXPECT_EQ(result.wordAt(0x1E4), 80);
  EXPECT_EQ(result.wordAt(0x1E6), 16);
  // The handler left BP at 0, so 1234h here means that it was restored on the way back.
  EXPECT_EQ(result.wordAt(0x1F4), 0x1234);
}

// The same handler while the program waits in INT 16h 00h: it runs, and
// the call is made again and gives the key.
TEST(Services, TheMouseEventHandlerIsCalledWhileTheProgramWaitsForAKey) {
  // As above, the handler is to be at 130h. This program stores AX at 1F0h itself, since it is run
  // without the rows' epilogue.
  Bytes code = {
      0xB8, 0x0C, 0x00, 0xB9, 0x02, 0x00, 0xBA, 0x30, 0x01, 0x0E, 0x07, 0xCD, 0x33,  // 0Ch: mask 2, ES:DX handler
      0xB4, 0x00, 0xCD, 0x16, 0xA3, 0xF0, 0x01, 0xB8, 0x00, 0x4C, 0xCD, 0x21};       // read a key; [1F0h] = ax; exit
  code.resize(0x30, 0x90);
  const Bytes handler = {0xC6, 0x06, 0x60, 0x01, 0x01, 0xCB};  // flag; retf
  code.insert(code.end(), handler.begin(), handler.end());
  DosMachine machine;
  runner::Mouse::State pressed{1, 80, 16, {}};
  pressed.button[0] = {1, 0, 80, 16, 0, 0};
  machine.setMouseThen({}, pressed);
  machine.setInput("k");
  // A key that was there at once would end the wait before the press came, and the handler would
  // have no wait to break into.
  machine.setKeysLate();
  auto result = machine.run(code);
  ASSERT_TRUE(result.exited) << result.fault;
  EXPECT_EQ(result.byteAt(0x160), 1);
  // Scan code 25h and "k", 6Bh. The call interrupted by the handler still returns the whole key
  // word.
  EXPECT_EQ(result.wordAt(0x1F0), 0x256B);
}

TEST(Services, TheCommandTailHoldsTheArgumentsAsMazowiaBytes) {
  DosMachine machine;
  // The second argument is UTF-8: seven bytes for four letters, which become four Mazowia bytes.
  // The third is longer than the tail can hold, so the tail has to be cut.
  machine.setArguments({"ala", "\xC5\xBC\xC3\xB3\xC5\x82w", std::string(130, 'x')});
  // A lone RET goes to the INT 20h at the start of the PSP and ends the program at once; the tail
  // is then read from memory as it was set up.
  auto result = machine.run({0xC3});
  ASSERT_TRUE(result.exited);
  // The length leaves out the closing carriage return. A space before each argument makes 1 + 3 +
  // 1 + 4 + 1 = 10 bytes ahead of the x's, so 116 of the 130 fit into 126.
  EXPECT_EQ(result.byteAt(0x80), 126);
  EXPECT_EQ(result.bytesAt(0x81, 12), " ala \xA7\xA2\x92w xx");
  // 81h + 126 is FFh, the last byte of the PSP. A tail one byte longer would push the carriage
  // return into the program's code at 100h.
  EXPECT_EQ(result.byteAt(0x81 + 126), '\r');
}

}  // namespace
}  // namespace runnertest
