/*
 * Records where the processor and the oracle disagree, in a text file and as counts. Each mismatch
 * passed to add is counted under its opcode, with streams sharing one key, and the first of a key
 * is written out through describeMismatch until the limit on keys is reached. summary turns the
 * same counts into one line.
 */
#include "tests/runner/cpu/mismatch_log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "runner/cpu/disassembler.h"

namespace cputest {

MismatchLog::MismatchLog(std::string path, bool fresh) : path_(std::move(path)) {
  // Without fresh the file is left as it is and later cases are appended.
  if (fresh)
    std::ofstream(path_, std::ios::trunc)
        << "# The first " << kept << " cases where the processor and unicorn differ, one per opcode.\n";
}

void MismatchLog::add(const Case& c, const Differential& d) {
  ++count_;
  int key = c.single ? c.instructions[0].opcode : -1;
  // The increment also inserts the key, so the size tested next already includes it.
  bool first = byOpcode_[key]++ == 0;
  if (first && static_cast<int>(byOpcode_.size()) <= kept)
    std::ofstream(path_, std::ios::app) << describeMismatch(c, d) << '\n';
}

std::string MismatchLog::summary() const {
  std::vector<std::pair<int, int>> counts(byOpcode_.begin(), byOpcode_.end());
  // Most frequent first; ties keep the map's order.
  std::stable_sort(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::string out;
  char text[24];
  for (auto [opcode, n] : counts) {
    if (opcode < 0) std::snprintf(text, sizeof text, "stream:%d ", n);
    if (opcode >= 0) std::snprintf(text, sizeof text, opcode > 0xFF ? "%04x:%d " : "%02x:%d ", opcode, n);
    out += text;
  }
  return out;
}

std::string describeMismatch(const Case& c, const Differential& d) {
  std::string text = c.single ? "single: " : "stream: ";
  text += hexBytes(c.code()) + "\n";
  uint32_t ip = c.before.eip;
  for (const Instruction& ins : c.instructions) {
    // The address follows the listing, not jumps taken, and is cut to 16 bits as IP is.
    runner::cpu::Disassembly dis = runner::cpu::disassemble(ins.bytes.data(), ins.length, static_cast<uint16_t>(ip));
    text += "  " + hexBytes({ins.bytes.begin(), ins.bytes.begin() + ins.length}) + "  " + dis.text + "\n";
    ip += ins.length;
  }
  const Sides& s = d.sides();
  text += "  differs:" + d.report() + "\n";
  text += "  before: " + describe(c.before) + "\n";
  text += "  ours:   " + describe(s.ours) + "  " + describe(s.oursOutcome) + "\n";
  text += "  oracle: " + describe(s.oracle) + "  " + describe(s.oracleOutcome) + "\n";
  return text;
}

}  // namespace cputest
