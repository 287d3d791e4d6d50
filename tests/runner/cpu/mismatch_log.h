// The first mismatches of a run, written out as they come for whoever works
// on the processor: one per opcode (a missing form would fill the file
// alone), with the bytes, their text, what differs, and the registers before
// and after on both sides; and a count of mismatches per opcode.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "tests/runner/cpu/differential.h"

namespace cputest {

class MismatchLog {
public:
  static constexpr int kept = 20;

  // Starts the file afresh, or adds to it (a run that goes on in another process).
  explicit MismatchLog(std::string path, bool fresh = true);
  void add(const Case& c, const Differential& d);
  int count() const { return count_; }
  // "0f97:120 ca:3 stream:7", the opcodes that differ most first.
  std::string summary() const;

private:
  std::string path_;
  int count_ = 0;
  std::map<int, int> byOpcode_;  // -1: streams
};

// One mismatch as text, several lines.
std::string describeMismatch(const Case& c, const Differential& d);

}  // namespace cputest
