// Tables of service calls, one row each: a short hand-assembled call at
// 100h, then an epilogue that keeps AX at 1F0h and the flags at 1F2h before
// it ends the program; the row's data at 180h.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/runner/support/test_machine.h"

namespace runnertest {

using Bytes = std::vector<uint8_t>;

inline constexpr uint16_t dataOffset = 0x180, carryFlag = 0x0001, zeroFlag = 0x0040;
// pushf; mov [1F0h],ax; pop ax; mov [1F2h],ax; mov ax,4C00h; int 21h
inline const Bytes epilogue = {0x9C, 0xA3, 0xF0, 0x01, 0x58, 0xA3, 0xF2, 0x01, 0xB8, 0x00, 0x4C, 0xCD, 0x21};

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct CallRun {
  RunResult result;
  std::filesystem::path directory;
  uint16_t ax() const { return result.wordAt(0x1F0); }
  bool carry() const { return result.wordAt(0x1F2) & carryFlag; }
  bool zero() const { return result.wordAt(0x1F2) & zeroFlag; }
  uint8_t al() const { return ax() & 0xFF; }
  const Registers& r() const { return result.registers; }
};

struct CallRow {
  const char* what;
  Bytes code;
  std::string data;  // at 180h: names, buffers, handlers
  std::function<void(DosMachine&)> prepare;
  std::function<void(const CallRun&)> check;
};

// Code at 100h (up to 80h bytes with the epilogue), the data at 180h.
inline Bytes program(const CallRow& row) {
  Bytes bytes = row.code + epilogue;
  EXPECT_LE(bytes.size(), dataOffset - 0x100u) << row.what;
  bytes.resize(dataOffset - 0x100, 0x90);
  bytes.insert(bytes.end(), row.data.begin(), row.data.end());
  bytes.resize(0x180, 0);
  return bytes;
}

// Rows whose programs may also end otherwise (a fault, a limit) say so.
enum class Ending { byDos, any };

inline void runRows(const CallRow* rows, size_t count, Ending ending = Ending::byDos) {
  for (size_t i = 0; i < count; ++i) {
    const CallRow& row = rows[i];
    SCOPED_TRACE(row.what);
    DosMachine machine;
    if (row.prepare) row.prepare(machine);
    CallRun run{machine.run(program(row)), machine.directory()};
    if (ending == Ending::byDos) {
      EXPECT_TRUE(run.result.endedByDos()) << run.result.fault;
    }
    row.check(run);
  }
}

}  // namespace runnertest
