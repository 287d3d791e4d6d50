// The process functions, the absent devices, the ports of the PC's chips and
// the run loop's faults, one row each: a short hand-assembled call, then an
// epilogue that keeps AX at 1F0h and the flags at 1F2h before it ends the
// program. kcrun(1)'s list of services is checked against what is served.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "tests/runner/dos/call_rows.h"
#include "tests/runner/support/kcrun_process.h"

namespace runnertest {
namespace {

using namespace std::string_literals;

auto withFile(std::string name, Bytes bytes) {
  return [name, bytes](DosMachine& m) {
    kolcantest::writeWholeFile(m.directory() / name, std::string(bytes.begin(), bytes.end()));
  };
}

// The child programs 4Bh runs.
// mov ah,40h; mov bx,1; mov cl,[80h]; mov ch,0; mov dx,81h; int 21h; mov ax,4C05h; int 21h:
// writes its command tail and exits with 5.
const Bytes tailChild = {0xB4, 0x40, 0xBB, 0x01, 0x00, 0x8A, 0x0E, 0x80, 0x00, 0xB5, 0x00,
                         0xBA, 0x81, 0x00, 0xCD, 0x21, 0xB8, 0x05, 0x4C, 0xCD, 0x21};
// mov ax,3109h; mov dx,20h; int 21h: stays resident with 9.
const Bytes residentChild = {0xB8, 0x09, 0x31, 0xBA, 0x20, 0x00, 0xCD, 0x21};

// mov bx,1000h; mov ah,4Ah; int 21h: the parent gives up all but 64 KB.
const Bytes shrink = {0xBB, 0x00, 0x10, 0xB4, 0x4A, 0xCD, 0x21};
// mov dx,180h; mov bx,190h; mov ax,4B00h; int 21h: the child named at 180h,
// the parameter block at 190h; then mov ah,4Dh; int 21h unless it failed.
const Bytes exec = {0xBA, 0x80, 0x01, 0xBB, 0x90, 0x01, 0xB8, 0x00, 0x4B, 0xCD, 0x21};
const Bytes execThenCode = exec + Bytes{0x72, 0x04, 0xB4, 0x4D, 0xCD, 0x21};
// The name, then at 190h a parameter block whose tail (at 1A0h in this segment) is " ab".
const std::string childData =
    "CHILD.COM"s + std::string(7, '\0') + "\0\0\xA0\x01\x00\x10"s + std::string(10, '\0') + "\x03 ab\r"s;

const CallRow processRows[] = {
    // clang-format off
    {"00h ends the program with code 0", {0xB8, 0x07, 0x00, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_TRUE(r.result.exited) << r.result.fault; EXPECT_EQ(r.result.exitCode, 0); }},
    {"31h in the first program ends the run with AL", {0xB8, 0x07, 0x31, 0xBA, 0x10, 0x00, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_TRUE(r.result.exited) << r.result.fault; EXPECT_EQ(r.result.exitCode, 7); }},
    {"62h and 51h give the PSP", {0xB4, 0x62, 0xCD, 0x21, 0x89, 0x1E, 0xA0, 0x01, 0xB4, 0x51, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.wordAt(0x1A0), 0x1000); EXPECT_EQ(r.r().bx, 0x1000); }},
    {"4Bh runs a .COM child with its tail; 4Dh gives its code", shrink + execThenCode, childData,
     withFile("CHILD.COM", tailChild),
     [](const CallRun& r) {
       EXPECT_TRUE(r.result.exited) << r.result.fault; EXPECT_FALSE(r.carry());
       EXPECT_EQ(r.ax(), 0x0005); EXPECT_EQ(r.result.output, " ab"); }},
    {"4Dh after a resident child: AH 3", shrink + execThenCode, childData, withFile("CHILD.COM", residentChild),
     [](const CallRun& r) { EXPECT_TRUE(r.result.exited) << r.result.fault; EXPECT_EQ(r.ax(), 0x0309); }},
    {"a child's RET ends it through its PSP's INT 20h", shrink + execThenCode, childData, withFile("CHILD.COM", {0xC3}),
     [](const CallRun& r) { EXPECT_TRUE(r.result.exited) << r.result.fault; EXPECT_FALSE(r.carry()); EXPECT_EQ(r.ax(), 0); }},
    {"4Bh of an .EXE: error 11", shrink + exec, childData, withFile("CHILD.COM", {'M', 'Z', 0, 0}),
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 11); }},
    {"4Bh of a missing file: error 2", shrink + exec, childData, {},
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 2); }},
    {"4Bh while the parent owns all memory: error 8", exec, childData, withFile("CHILD.COM", {0xC3}),
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax(), 8); }},
    {"2Bh accepts a valid date", {0xB9, 0xEA, 0x07, 0xBA, 0x01, 0x0C, 0xB4, 0x2B, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.ax() & 0xFF, 0); }},
    {"2Bh refuses month 13", {0xB9, 0xEA, 0x07, 0xBA, 0x01, 0x0D, 0xB4, 0x2B, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.ax() & 0xFF, 0xFF); }},
    {"36h: 32 KB clusters, no more than the disk holds", {0xB2, 0x00, 0xB4, 0x36, 0xCD, 0x21}, "", {},
     [](const CallRun& r) {
       EXPECT_EQ(r.ax(), 64); EXPECT_EQ(r.r().cx, 512); EXPECT_GT(r.r().dx, 0); EXPECT_LE(r.r().bx, r.r().dx); }},
    {"36h of drive B: is invalid", {0xB2, 0x02, 0xB4, 0x36, 0xCD, 0x21}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.ax(), 0xFFFF); }},
    // clang-format on
};

const CallRow deviceRows[] = {
    // clang-format off
    {"INT 2Fh install check: not installed", {0xB8, 0x00, 0x16, 0xCD, 0x2F}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.ax(), 0x1600); }},
    {"INT 05h returns", {0xCD, 0x05, 0xBB, 0x07, 0x00}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.r().bx, 7); }},
    {"INT 13h fails: AH 01h, CF", {0xB4, 0x02, 0xCD, 0x13}, "", {},
     [](const CallRun& r) { EXPECT_TRUE(r.carry()); EXPECT_EQ(r.ax() >> 8, 0x01); }},
    {"INT 14h: a time-out", {0xB4, 0x03, 0xCD, 0x14}, "", {}, [](const CallRun& r) { EXPECT_TRUE(r.ax() & 0x8000); }},
    {"INT 17h: a printer time-out", {0xB4, 0x02, 0xCD, 0x17}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.ax() >> 8, 0x01); }},
    {"INT 67h: function not supported", {0xB4, 0x40, 0xCD, 0x67}, "", {}, [](const CallRun& r) { EXPECT_EQ(r.ax() >> 8, 0x84); }},
    // mov ax,3567h; int 21h; mov di,0Ah; mov si,180h; mov cx,8; repe cmpsb: the driver's name is not there
    {"INT 67h's vector shows no EMMXXXX0",
     {0xB8, 0x67, 0x35, 0xCD, 0x21, 0xBF, 0x0A, 0x00, 0xBE, 0x80, 0x01, 0xB9, 0x08, 0x00, 0xF3, 0xA6, 0x9F, 0x88, 0xE0},
     "EMMXXXX0", {}, [](const CallRun& r) { EXPECT_FALSE(r.ax() & 0x40); }},  // ZF of the compare, by LAHF
    // clang-format on
};

// out dx-less forms: mov al,v; out p,al / in al,p; the results kept at 1A0h on.
Bytes outByte(uint8_t port, uint8_t value) { return {0xB0, value, 0xE6, port}; }
Bytes inTo(uint8_t port, uint8_t at) { return {0xE4, port, 0xA2, at, 0x01}; }
Bytes outDx(uint16_t port, uint8_t value) {
  return {0xBA, static_cast<uint8_t>(port), static_cast<uint8_t>(port >> 8), 0xB0, value, 0xEE};
}
Bytes inDxTo(uint16_t port, uint8_t at) {
  return {0xBA, static_cast<uint8_t>(port), static_cast<uint8_t>(port >> 8), 0xEC, 0xA2, at, 0x01};
}
Bytes cmosTo(uint8_t index, uint8_t at) { return outByte(0x70, index) + inTo(0x71, at); }
// mov al,0; out 43h,al; in al,40h; mov [at],al; in al,40h; mov [at+1],al: the latched count.
Bytes latchTo(uint8_t at) { return outByte(0x43, 0x00) + inTo(0x40, at) + inTo(0x40, static_cast<uint8_t>(at + 1)); }
// mov cx,0; mov dx,1000; mov ah,86h; int 15h: a wait of a millisecond.
const Bytes waitMillisecond = {0xB9, 0x00, 0x00, 0xBA, 0xE8, 0x03, 0xB4, 0x86, 0xCD, 0x15};

const CallRow portRows[] = {
    // clang-format off
    {"40h counts down at the timer's rate", latchTo(0xA0) + waitMillisecond + latchTo(0xA2), "", {},
     [](const CallRun& r) {
       const uint16_t passed = static_cast<uint16_t>(r.result.wordAt(0x1A0) - r.result.wordAt(0x1A2));
       EXPECT_GE(passed, 1193); EXPECT_LT(passed, 30000); }},
    {"61h: the refresh bit toggles", inTo(0x61, 0xA0) + inTo(0x61, 0xA1), "", {},
     [](const CallRun& r) { EXPECT_EQ((r.result.byteAt(0x1A0) ^ r.result.byteAt(0x1A1)) & 0x10, 0x10); }},
    {"70h/71h: the CMOS clock in BCD and its status",
     cmosTo(0x00, 0xA0) + cmosTo(0x02, 0xA1) + cmosTo(0x04, 0xA2) + cmosTo(0x07, 0xA3) + cmosTo(0x08, 0xA4) +
         cmosTo(0x09, 0xA5) + cmosTo(0x32, 0xA6) + cmosTo(0x0A, 0xA7) + cmosTo(0x0B, 0xA8), "", {},
     [](const CallRun& r) {
       EXPECT_EQ(r.result.bytesAt(0x1A0, 7), "\x56\x34\x12\x24\x12\x26\x20"s);
       EXPECT_FALSE(r.result.byteAt(0x1A7) & 0x80); EXPECT_EQ(r.result.byteAt(0x1A8) & 0x06, 0x02); }},
    {"21h keeps the interrupt mask", outByte(0x21, 0x5A) + inTo(0x21, 0xA0), "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.byteAt(0x1A0), 0x5A); }},
    // mov dx,0205h; mov bh,0; mov ah,2; int 10h: the cursor at row 2, column 5 (address 165)
    {"3D5h gives the BIOS cursor in 0Eh/0Fh, others as written",
     Bytes{0xBA, 0x05, 0x02, 0xB7, 0x00, 0xB4, 0x02, 0xCD, 0x10} + outDx(0x3D4, 0x0E) + inDxTo(0x3D5, 0xA0) +
         outDx(0x3D4, 0x0F) + inDxTo(0x3D5, 0xA1) + outDx(0x3D4, 0x0A) + outDx(0x3D5, 0x2D) + inDxTo(0x3D5, 0xA2),
     "", {}, [](const CallRun& r) { EXPECT_EQ(r.result.bytesAt(0x1A0, 3), "\x00\xA5\x2D"s); }},
    {"3C9h reads back the palette written",
     outDx(0x3C8, 7) + outDx(0x3C9, 1) + outDx(0x3C9, 2) + outDx(0x3C9, 0x3F) + outDx(0x3C7, 7) +
         inDxTo(0x3C9, 0xA0) + inDxTo(0x3C9, 0xA1) + inDxTo(0x3C9, 0xA2), "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.bytesAt(0x1A0, 3), "\x01\x02\x3F"s); }},
    // clang-format on
};

// An INT 00h handler at 180h that chains on: jmp far [170h], the old vector kept there.
const std::string chainingHandler = "\xFF\x2E\x70\x01";
// mov ax,3500h; int 21h; mov [170h],bx; mov [172h],es; mov dx,180h; mov ax,2500h; int 21h; xor cl,cl; div cl
const Bytes hookDivideThenDivide = {0xB8, 0x00, 0x35, 0xCD, 0x21, 0x89, 0x1E, 0x70, 0x01, 0x8C, 0x06, 0x72, 0x01,
                                    0xBA, 0x80, 0x01, 0xB8, 0x00, 0x25, 0xCD, 0x21, 0x32, 0xC9, 0xF6, 0xF1};

const CallRow loopRows[] = {
    // clang-format off
    {"CLI; HLT is a fault", {0xFA, 0xF4}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.stop, runner::Stop::fault); EXPECT_EQ(r.result.fault, "HLT with interrupts off at 1000:0101"); }},
    {"a jump to a stub's INT is a jump into the stubs", {0xEA, 0x00, 0x10, 0x00, 0xF0}, "", {},
     [](const CallRun& r) { EXPECT_EQ(r.result.fault, "a jump into the BIOS's stubs at F000:1000"); }},
    {"a handler that chains on to the stub still reaches it", hookDivideThenDivide, chainingHandler, {},
     [](const CallRun& r) {
       EXPECT_EQ(r.result.stop, runner::Stop::divideOverflow) << r.result.fault;
       EXPECT_EQ(r.result.output, "Divide overflow\r\n"); }},
    // clang-format on
};

TEST(DosServicesMore, Processes) { runRows(processRows, std::size(processRows), Ending::any); }
TEST(DosServicesMore, AbsentDevices) { runRows(deviceRows, std::size(deviceRows), Ending::any); }
TEST(DosServicesMore, Ports) { runRows(portRows, std::size(portRows), Ending::any); }
TEST(DosServicesMore, RunLoop) { runRows(loopRows, std::size(loopRows), Ending::any); }

TEST(DosServicesMore, TheTraceShowsWhatACallReturns) {
  kolcantest::TempDirectory directory("trace");
  const Bytes code = {0xB4, 0x30, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21};  // DOS version, exit
  kolcantest::writeWholeFile(directory.path() / "T.COM", std::string(code.begin(), code.end()));
  KcrunRun run = runKcrun({"--trace", "T.COM"}, "", directory.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("INT 21h returns AX=0005 CF=0"), std::string::npos) << run.err;
}

// kcrun(1)'s SERVICES: each ".B INT ..." entry and, where the next line lists
// them, its functions.
struct ManList {
  std::set<int> interrupts;
  std::map<int, std::set<int>> functions;
};

ManList servicesInManPage() {
  std::ifstream in(KCRUN_MAN_PAGE);
  EXPECT_TRUE(in) << "cannot read " << KCRUN_MAN_PAGE;
  std::string line, entry;
  bool inSection = false;
  ManList list;
  const std::regex number("([0-9A-F]{2})h");
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0) inSection = line == ".SH SERVICES";
    if (!inSection) continue;
    if (line.rfind(".B INT ", 0) == 0) {
      entry = line;
      for (std::sregex_iterator i(line.begin(), line.end(), number), end; i != end; ++i)
        list.interrupts.insert(std::stoi((*i)[1], nullptr, 16));
    } else if (!entry.empty() && std::regex_match(line, std::regex("([0-9A-F]{2}h, )*[0-9A-F]{2}h"))) {
      auto& functions = list.functions[std::stoi(entry.substr(7, 2), nullptr, 16)];
      for (std::sregex_iterator i(line.begin(), line.end(), number), end; i != end; ++i)
        functions.insert(std::stoi((*i)[1], nullptr, 16));
      entry.clear();
    } else {
      entry.clear();
    }
  }
  return list;
}

// Whether INT interrupt with the function in AH (in AL for the mouse's
// INT 33h) is served: the run does not stop because it is not.
bool served(DosMachine& machine, int interrupt, int function) {
  const auto f = static_cast<uint8_t>(function);
  const Bytes code = {0xB8,
                      interrupt == 0x33 ? f : uint8_t{0},
                      interrupt == 0x33 ? uint8_t{0} : f,
                      0xCD,
                      static_cast<uint8_t>(interrupt),
                      0xB8,
                      0x00,
                      0x4C,
                      0xCD,
                      0x21};
  return machine.run(code).fault.find("is not served") == std::string::npos;
}

TEST(DosServicesMore, TheManPageListsEveryServiceAndNoOther) {
  const ManList list = servicesInManPage();
  ASSERT_TRUE(list.interrupts.count(0x21));
  DosMachine machine;
  for (int interrupt = 0; interrupt < 256; ++interrupt) {
    const bool listed = list.interrupts.count(interrupt) > 0;
    auto functions = list.functions.find(interrupt);
    if (!listed || functions == list.functions.end()) {
      EXPECT_EQ(served(machine, interrupt, 0), listed) << "INT " << std::hex << interrupt;
      continue;
    }
    for (int function = 0; function < 256; ++function)
      EXPECT_EQ(served(machine, interrupt, function), functions->second.count(function) > 0)
          << "INT " << std::hex << interrupt << " function " << function;
  }
}

}  // namespace
}  // namespace runnertest
