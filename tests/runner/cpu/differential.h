// The differential comparison: the same state and code in our processor and
// in the oracle, run alike, then registers, the defined flags, the outcome
// and the memory the code could reach compared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runner/cpu/engine.h"
#include "tests/runner/cpu/instruction_forms.h"

namespace cputest {

struct Case {
  std::vector<Instruction> instructions;  // one, or a stream ending in INT3
  Registers before;
  bool single = true;  // one instruction, run until CS:IP moves (REP runs whole)
  uint32_t ignoredFlags = 0;
  std::vector<size_t> rewritten;  // the bytes of the code its own stores may change

  std::vector<uint8_t> code() const;
};

// A random single instruction of every form, with a random state.
Case randomSingle(Random& random);
// A random stream of 2 to 20 straight-line instructions with forward jumps
// and stores into the stream itself.
Case randomStream(Random& random);
// The given code with a random state.
Case caseOf(Random& random, const Instruction& ins);

enum class Verdict : uint8_t {
  same,
  differs,
  limitFault,       // ours stopped at an offset past FFFFh, which unicorn does not check
  codeOverwritten,  // a store into the code that had run (or RCL/RCR into its page): unicorn errs
};

struct Sides {
  Registers ours, oracle;
  Outcome oursOutcome, oracleOutcome;
};

class Differential {
public:
  // Both machines start from the same random memory.
  Differential(Engine& ours, Engine& oracle, uint64_t memorySeed);

  Verdict check(const Case& c);
  // What differed in the last check that did not match.
  const std::string& report() const { return report_; }
  const Sides& sides() const { return sides_; }

private:
  void load(const Case& c);
  void runBoth(const Case& c);
  std::string compareRegisters(const Case& c) const;
  std::string compareMemory();
  void restoreRegion(bool whole);
  bool codeOverwritten(const Case& c);

  Engine& ours_;
  Engine& oracle_;
  std::vector<uint8_t> baseline_;
  uint32_t regionBegin_ = 0, regionEnd_ = 0;
  Sides sides_;
  std::string report_;
};

// "66 0f a4 d8 14"
std::string hexBytes(const std::vector<uint8_t>& bytes);
// eax=... ecx=... ... fl=...
std::string describe(const Registers& r);
std::string describe(Outcome o);

}  // namespace cputest
