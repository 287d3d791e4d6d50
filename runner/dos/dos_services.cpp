// INT 21h: the DOS functions, one row of the table each.
#include <algorithm>
#include <ctime>

#include "runner/dos/dos.h"
#include "runner/dos/host_paths.h"
#include "runner/machine/memory_map.h"

namespace runner {

namespace {

// Bounds the scan in nameAt, so a name without its closing 0 cannot read on through the whole
// segment.
constexpr size_t longestName = 255;
constexpr uint16_t invalidFunction = 0x01;

// AH keeps its value, because the functions that answer in AL return nothing there.
void setAl(Dos& m, uint8_t value) { m.cpu().set(Reg::ax, static_cast<uint16_t>((reg(m, Reg::ax) & 0xFF00) | value)); }
uint32_t at(Dos& m, Reg segment, Reg offset) { return linearOf(reg(m, segment), reg(m, offset)); }

// The common ending: carry tells success from failure, and AX holds the value or the error code.
// Functions that must leave AX alone on success set carry themselves instead.
void answer(Dos& m, DosResult result) {
  m.cpu().setCarry(result.carry);
  m.cpu().set(Reg::ax, result.value);
}

std::string nameAt(Dos& m, Reg segment, Reg offset) {
  std::string name;
  for (size_t i = 0; i < longestName; ++i) {
    // The offset is cut to 16 bits at each step, so a name that runs past FFFFh goes on at offset
    // 0 of the same segment.
    uint8_t c = m.cpu().peek(linearOf(reg(m, segment), static_cast<uint16_t>(reg(m, offset) + i)));
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  return name;
}

std::string dsDxName(Dos& m) { return nameAt(m, Reg::ds, Reg::dx); }

// Console.
void readKey(Dos& m, bool echoed, bool breakCheck) {
  // Without a character AX stays as it was. That matters when the call is made again: AH must
  // still name the function, and under 0Ch AL must still name the read to do.
  if (auto c = m.console().readChar(echoed, breakCheck)) setAl(m, *c);
}

void readKeyEchoed(Dos& m) { readKey(m, true, true); }  // 01h

void writeCharacter(Dos& m) {  // 02h
  // When the break check says no, the function returns before any output and with the registers
  // untouched.
  if (!m.console().checkBreak()) return;
  uint8_t c = reg(m, Reg::dx) & 0xFF;
  m.console().write(1, std::string(1, static_cast<char>(c)));
  setAl(m, c);
}

// DL FFh asks for input, so that one byte cannot be written through this function. Unlike 02h and
// 09h, it makes no break check of its own.
void directConsole(Dos& m) {  // 06h
  uint8_t dl = reg(m, Reg::dx) & 0xFF;
  if (dl != 0xFF) {
    m.console().write(1, std::string(1, static_cast<char>(dl)));
    setAl(m, dl);
    return;
  }
  auto c = m.console().pollChar();
  // The zero flag is what tells "no key" from a key whose code is 0, since AL is 0 in both cases.
  m.cpu().setZero(!c);
  setAl(m, c.value_or(0));
}

// 01h, 07h and 08h share readKey and differ only in its two switches: 07h neither echoes nor
// checks for break, 08h only checks, 01h does both.
void readKeyRaw(Dos& m) { readKey(m, false, false); }   // 07h
void readKeyQuiet(Dos& m) { readKey(m, false, true); }  // 08h

// The text is gathered in full before anything is written, so a string with no "$" within 64 KB
// ends in the fault with nothing on the screen.
void writeString(Dos& m) {  // 09h
  if (!m.console().checkBreak()) return;
  const uint32_t start = at(m, Reg::ds, Reg::dx);
  std::string text;
  uint8_t block[256];
  for (uint32_t done = 0; done < 0x10000; done += sizeof block) {
    m.cpu().read(start + done, block, sizeof block);
    auto end = std::find(block, block + sizeof block, '$');
    // The "$" itself is left out. When the block holds none, end is the block's end and all 256
    // bytes are added before the next block is read.
    text.append(block, end);
    if (end != block + sizeof block) {
      m.console().write(1, text);
      setAl(m, '$');
      return;
    }
  }
  m.fault("INT 21h function 09h found no \"$\"");
}

void readLine(Dos& m) { m.console().readLine(at(m, Reg::ds, Reg::dx)); }  // 0Ah

void inputStatus(Dos& m) {  // 0Bh
  if (!m.console().checkBreak()) return;
  setAl(m, m.console().charReady() ? 0xFF : 0x00);
}

// 0Ch: flush, then 01h, 06h, 07h, 08h or 0Ah. Made again after a wait, it
// keeps the keys that came meanwhile.
void flushAndRead(Dos& m) {
  if (!m.machine().repeatingCall()) m.console().flush();
  uint8_t then = reg(m, Reg::ax) & 0xFF;
  // The chosen function finds its other registers as the caller set them, DL for 06h and DS:DX for
  // 0Ah. Any other AL only flushes.
  switch (then) {
  case 0x01: readKeyEchoed(m); break;
  case 0x06: directConsole(m); break;
  case 0x07: readKeyRaw(m); break;
  case 0x08: readKeyQuiet(m); break;
  case 0x0A: readLine(m); break;
  default: break;
  }
}

// Drives and the DTA: C: is the only drive.
void selectDrive(Dos& m) { setAl(m, 3); }                            // 0Eh: drives A: to C:
// Drives count from 0 here, so C: is 2. 36h and 47h count from 1 instead, with C: as 3 and 0 for
// the current drive.
void currentDrive(Dos& m) { setAl(m, 2); }                           // 19h
void setDta(Dos& m) { m.setDta(reg(m, Reg::ds), reg(m, Reg::dx)); }  // 1Ah

void getDta(Dos& m) {  // 2Fh
  m.cpu().set(Reg::es, m.dtaSegment());
  m.cpu().set(Reg::bx, m.dtaOffset());
}

// The vector table starts at linear address 0 with four bytes to an entry, the offset first and
// then the segment. Vector 21h therefore lies at 84h, its segment at 86h.
void setVector(Dos& m) {  // 25h
  uint8_t n = reg(m, Reg::ax) & 0xFF;
  m.cpu().pokeWord(n * 4u, reg(m, Reg::dx));
  m.cpu().pokeWord(n * 4u + 2, reg(m, Reg::ds));
}

void getVector(Dos& m) {  // 35h
  uint8_t n = reg(m, Reg::ax) & 0xFF;
  m.cpu().set(Reg::bx, m.cpu().peekWord(n * 4u));
  m.cpu().set(Reg::es, m.cpu().peekWord(n * 4u + 2));
}

void getDate(Dos& m) {  // 2Ah
  std::tm t = m.host().clock.localTime();
  m.cpu().set(Reg::cx, static_cast<uint16_t>(t.tm_year + 1900));
  // The month goes in DH and the day in DL. C counts months from 0, hence the 1 added: 15 March
  // gives 030Fh.
  m.cpu().set(Reg::dx, static_cast<uint16_t>((t.tm_mon + 1) << 8 | t.tm_mday));
  setAl(m, static_cast<uint8_t>(t.tm_wday));
}

void getTime(Dos& m) {  // 2Ch
  std::tm t = m.host().clock.localTime();
  m.cpu().set(Reg::cx, static_cast<uint16_t>(t.tm_hour << 8 | t.tm_min));
  // With 18 ticks to the second, tick 7 gives 700 / 18 = 38 hundredths, and tick 20 gives 111,
  // which the last remainder brings down to 11.
  uint32_t hundredths = m.host().clock.ticks() * 100u / 18u % 100u;  // steps of the tick, as DOS
  m.cpu().set(Reg::dx, static_cast<uint16_t>(t.tm_sec << 8 | hundredths));
}

// 2Bh, 2Dh: a valid date or time is accepted (AL 0) and the host's clock
// stays as it is; anything else is refused with AL FFh.
void setDate(Dos& m) {
  const Registers r = m.cpu().registers();
  const bool valid = r.cx >= 1980 && r.cx <= 2099 && r.dh() >= 1 && r.dh() <= 12 && r.dl() >= 1 && r.dl() <= 31;
  setAl(m, valid ? 0x00 : 0xFF);
}

void setTime(Dos& m) {
  const Registers r = m.cpu().registers();
  setAl(m, r.ch() < 24 && r.cl() < 60 && r.dh() < 60 && r.dl() < 100 ? 0x00 : 0xFF);
}

// 36h: the free space of the host's file system under the root, as a
// 16-bit DOS tells it: 32 KB clusters (64 sectors of 512 bytes), at most
// 65535 of them, so a larger disk shows as just under 2 GB.
void freeSpace(Dos& m) {
  constexpr uintmax_t clusterBytes = 64 * 512, mostClusters = 0xFFFF;
  const uint8_t drive = reg(m, Reg::dx) & 0xFF;
  // DL 0 is the current drive and 3 is C:, which are the same drive here.
  if (drive != 0 && drive != 3) return m.cpu().set(Reg::ax, 0xFFFF);  // invalid drive
  // Space the host cannot tell shows as no clusters.
  const DiskSpace space = diskSpaceOf(m.root()).value_or(DiskSpace{});
  const auto clusters = [&](uintmax_t bytes) {
    // The limit is applied before the cast, as a larger count would lose its high bits. 100 MB
    // free gives 3200 clusters.
    return static_cast<uint16_t>(std::min(bytes / clusterBytes, mostClusters));
  };
  // The caller multiplies AX, BX and CX for the free bytes, and AX, DX and CX for the whole disk,
  // so AX and CX must agree with clusterBytes.
  m.cpu().set(Reg::ax, 64);
  m.cpu().set(Reg::bx, clusters(space.available));
  m.cpu().set(Reg::cx, 512);
  m.cpu().set(Reg::dx, clusters(space.capacity));
}

void version(Dos& m) {  // 30h: DOS 5.0
  // AL holds the major version and AH the minor one, so 5.0 is 0005h and not 0500h.
  m.cpu().set(Reg::ax, 0x0005);
  m.cpu().set(Reg::bx, 0);
  m.cpu().set(Reg::cx, 0);
}

// AL 0 reads the break flag into DL, 1 sets it from the low bit of DL, and 5 gives the boot drive,
// counted from 1. DH is kept in both answers, and any other AL is refused with FFh.
void breakFlag(Dos& m) {  // 33h
  uint8_t al = reg(m, Reg::ax) & 0xFF;
  if (al == 0)
    m.cpu().set(Reg::dx, static_cast<uint16_t>((reg(m, Reg::dx) & 0xFF00) | m.breakChecking()));
  else if (al == 1)
    m.setBreakChecking(reg(m, Reg::dx) & 1);
  else if (al == 5)
    m.cpu().set(Reg::dx, static_cast<uint16_t>((reg(m, Reg::dx) & 0xFF00) | 3));  // boot drive C:
  else
    setAl(m, 0xFF);
}

// Directories and files.
void makeDirectory(Dos& m) { answer(m, m.files().makeDirectory(dsDxName(m))); }            // 39h
void removeDirectory(Dos& m) { answer(m, m.files().removeDirectory(dsDxName(m))); }        // 3Ah
void changeDirectory(Dos& m) { answer(m, m.files().changeDirectory(dsDxName(m))); }        // 3Bh
void createFile(Dos& m) { answer(m, m.files().create(dsDxName(m))); }                      // 3Ch
void openFile(Dos& m) { answer(m, m.files().open(dsDxName(m), reg(m, Reg::ax) & 0xFF)); }  // 3Dh
void closeFile(Dos& m) { answer(m, m.files().close(reg(m, Reg::bx))); }                    // 3Eh
void deleteFile(Dos& m) { answer(m, m.files().remove(dsDxName(m))); }                      // 41h

void readFile(Dos& m) {  // 3Fh
  uint16_t handle = reg(m, Reg::bx), count = reg(m, Reg::cx);
  std::vector<uint8_t> bytes(count);
  // Reads go through the console half and not straight to files(), because a handle may stand for
  // the keyboard or a redirected input.
  const std::optional<DosResult> read = m.console().readHandle(handle, bytes.data(), count);
  // No answer yet: every register stays as it was, so the call can be made again with the same
  // handle, count and buffer.
  if (!read) return;
  const DosResult result = *read;
  // Only the bytes that were read reach the program's memory; the rest of its buffer keeps what it
  // held after a short read.
  if (!result.carry) m.cpu().write(at(m, Reg::ds, Reg::dx), bytes.data(), result.value);
  answer(m, result);
}

void writeFile(Dos& m) {  // 40h
  uint16_t handle = reg(m, Reg::bx), count = reg(m, Reg::cx);
  std::string bytes(count, '\0');
  m.cpu().read(at(m, Reg::ds, Reg::dx), bytes.data(), count);
  answer(m, m.console().writeHandle(handle, bytes));
}

void seekFile(Dos& m) {  // 42h
  // CX:DX is one signed 32-bit number. CX FFFFh with DX FFF6h is -10, which moves back from the
  // origin.
  int32_t offset = static_cast<int32_t>(uint32_t{reg(m, Reg::cx)} << 16 | reg(m, Reg::dx));
  uint32_t position = 0;
  DosResult result = m.files().seek(reg(m, Reg::bx), reg(m, Reg::ax) & 0xFF, offset, position);
  answer(m, result);
  // DX was part of the offset and is replaced only on success, by the high word of the new
  // position.
  if (!result.carry) m.cpu().set(Reg::dx, static_cast<uint16_t>(position >> 16));
}

void fileAttributes(Dos& m) {  // 43h
  uint8_t al = reg(m, Reg::ax) & 0xFF;
  if (al > 1) return answer(m, DosResult::error(invalidFunction));
  DosResult result =
      al == 0 ? m.files().attributes(dsDxName(m)) : m.files().setAttributes(dsDxName(m), reg(m, Reg::cx));
  m.cpu().setCarry(result.carry);
  // Reading the attributes answers in CX and leaves AX alone unless it fails; setting them answers
  // in AX and leaves CX alone.
  if (result.carry || al == 1) m.cpu().set(Reg::ax, result.value);
  if (!result.carry && al == 0) m.cpu().set(Reg::cx, result.value);
}

void deviceControl(Dos& m) {  // 44h: device information of a handle
  uint8_t al = reg(m, Reg::ax) & 0xFF;
  // Setting a handle's device information is accepted without any effect: carry is cleared and AX
  // gets back its own value.
  if (al == 1) return answer(m, DosResult::ok(reg(m, Reg::ax)));
  if (al != 0) return answer(m, DosResult::error(invalidFunction));
  DosResult result = m.files().deviceInformation(reg(m, Reg::bx));
  m.cpu().setCarry(result.carry);
  if (result.carry) return m.cpu().set(Reg::ax, result.value);
  // The information goes to DX only. AX changes just for an error, which is why answer is not used
  // for this result.
  m.cpu().set(Reg::dx, result.value);
}

void duplicateHandle(Dos& m) { answer(m, m.files().duplicate(reg(m, Reg::bx))); }                       // 45h
void forceDuplicate(Dos& m) { answer(m, m.files().forceDuplicate(reg(m, Reg::bx), reg(m, Reg::cx))); }  // 46h

void currentDirectory(Dos& m) {  // 47h
  uint8_t drive = reg(m, Reg::dx) & 0xFF;
  if (drive != 0 && drive != 3) return answer(m, DosResult::error(0x0F));  // invalid drive
  std::string name = m.files().currentDirectoryName();
  m.cpu().write(at(m, Reg::ds, Reg::si), name.c_str(), std::min<size_t>(name.size(), 63) + 1);
  answer(m, DosResult::ok(0x0100));
}

void memoryAnswer(Dos& m, MemoryAnswer a) {
  m.cpu().setCarry(!a.ok);
  m.cpu().set(Reg::ax, a.value);
  // BX tells the largest size that would fit only when room was short (08h), so a program can ask
  // for FFFFh paragraphs and then for what BX says. A bad block (09h) leaves BX alone.
  if (!a.ok && a.value == 0x08) m.cpu().set(Reg::bx, a.largest);
}

void allocate(Dos& m) { memoryAnswer(m, m.memory().allocate(reg(m, Reg::bx))); }               // 48h
void release(Dos& m) { memoryAnswer(m, m.memory().release(reg(m, Reg::es))); }                 // 49h
void resize(Dos& m) { memoryAnswer(m, m.memory().resize(reg(m, Reg::es), reg(m, Reg::bx))); }  // 4Ah

// 4Bh: a child .COM; when it starts, the registers are already its own.
void execute(Dos& m) {
  // Only a failure is answered here. After a start, writing AX or carry would spoil the child's
  // registers; the parent gets its cleared carry from endProgram when the child ends.
  if (auto error = startChild(m, dsDxName(m))) answer(m, DosResult::error(*error));
}

void findFirst(Dos& m) {  // 4Eh
  std::vector<FoundEntry> found;
  DosResult result = m.files().find(dsDxName(m), reg(m, Reg::cx) & 0xFF, found);
  // All matches are collected by this one call and handed to the search, so 4Fh goes on from there
  // without asking files() again.
  if (!result.carry) m.search().first(m.cpu(), m.dta(), std::move(found));
  answer(m, result);
}

void findNext(Dos& m) {  // 4Fh
  answer(m, m.search().next(m.cpu(), m.dta()) ? DosResult::ok(0) : DosResult::error(dosNoMoreFiles));
}

void renameFile(Dos& m) { answer(m, m.files().rename(dsDxName(m), nameAt(m, Reg::es, Reg::di))); }  // 56h
void createNewFile(Dos& m) { answer(m, m.files().createNew(dsDxName(m))); }                         // 5Bh

void extendedOpen(Dos& m) {  // 6Ch: the name at DS:SI, what was done in CX
  uint16_t taken = 0;
  // DX 0011h opens the file or creates a missing one, and 0012h replaces it or creates it. With
  // 0001h a missing file is not to be created.
  OpenAction action{reg(m, Reg::dx)};
  DosResult result = m.files().extendedOpen(nameAt(m, Reg::ds, Reg::si), reg(m, Reg::bx) & 0xFF, action, taken);
  answer(m, result);
  if (!result.carry) m.cpu().set(Reg::cx, taken);
}

void fileDateTime(Dos& m) {  // 57h
  uint8_t al = reg(m, Reg::ax) & 0xFF;
  if (al > 1) return answer(m, DosResult::error(invalidFunction));
  // Both values go in and come out: with AL 1 they are the time and date to set, with AL 0 they
  // are overwritten by the file's own. After an error CX and DX stay as the caller had them.
  uint16_t time = reg(m, Reg::cx), date = reg(m, Reg::dx);
  DosResult result = m.files().fileTime(reg(m, Reg::bx), time, date, al == 1);
  m.cpu().setCarry(result.carry);
  if (result.carry) return m.cpu().set(Reg::ax, result.value);
  m.cpu().set(Reg::cx, time);
  m.cpu().set(Reg::dx, date);
}

// The rows are not in number order, 00h coming after 6Ch, so a lookup has to compare numbers and
// cannot halve the table. The handlers for ending programs and for the current PSP are in
// dos_process.cpp.
constexpr ServiceFunction<Dos> dosFunctions[] = {
    // clang-format off
    {0x01, readKeyEchoed},    {0x02, writeCharacter},   {0x06, directConsole},   {0x07, readKeyRaw},
    {0x08, readKeyQuiet},     {0x09, writeString},      {0x0A, readLine},        {0x0B, inputStatus},
    {0x0C, flushAndRead},     {0x0E, selectDrive},      {0x19, currentDrive},    {0x1A, setDta},
    {0x25, setVector},        {0x2A, getDate},          {0x2C, getTime},         {0x2F, getDta},
    {0x30, version},          {0x33, breakFlag},        {0x35, getVector},       {0x39, makeDirectory},
    {0x3A, removeDirectory},  {0x3B, changeDirectory},  {0x3C, createFile},      {0x3D, openFile},
    {0x3E, closeFile},        {0x3F, readFile},         {0x40, writeFile},       {0x41, deleteFile},
    {0x42, seekFile},         {0x43, fileAttributes},   {0x44, deviceControl},   {0x45, duplicateHandle},
    {0x46, forceDuplicate},   {0x47, currentDirectory}, {0x48, allocate},        {0x49, release},
    {0x4A, resize},           {0x4C, exitWithCode},        {0x4D, exitCodeOfChild}, {0x4E, findFirst},
    {0x4F, findNext},         {0x56, renameFile},       {0x57, fileDateTime},    {0x5B, createNewFile},
    {0x6C, extendedOpen},
    {0x00, terminate},        {0x2B, setDate},          {0x2D, setTime},         {0x31, keepResident},
    {0x36, freeSpace},        {0x4B, execute},          {0x51, currentProcess},  {0x62, currentProcess},
    // clang-format on
};

}  // namespace

// AH picks the row. AL stays in place for the functions that read a subfunction, a mode or an exit
// code from it.
void serveDos(Dos& m) { serveFrom(m, dosFunctions, 0x21, static_cast<uint8_t>(reg(m, Reg::ax) >> 8)); }

}  // namespace runner
