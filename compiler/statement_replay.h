// Statements whose text makes the same code in both passes whatever the
// symbol tables hold: remarks, NIC, the flag words, byte lists, labels and
// empty lines. The sizing pass notes each run of them with the code it made;
// the emitting pass copies that code and reads past their text instead of
// compiling them again. Every other statement is compiled in both passes.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace kc {

class StatementReplay {
public:
  struct Run {
    uint64_t sourceBytes = 0;       // read in the sizing pass, line ends included
    uint64_t codeFrom = 0, codeTo = 0;  // of the sizing pass's code
    uint8_t lastChar = 0;           // currentChar after the run
  };

  // Sizing pass, after each statement and its line end: whether it repeats
  // in the emitting pass as it ran here, the bytes of the current source it
  // read and the code it made, and currentChar after it.
  void note(bool repeats, uint64_t sourceBytes, uint64_t codeFrom, uint64_t codeTo, uint8_t lastChar) {
    // Runs that follow each other are one: their code follows on too.
    if (repeats && !steps_.empty() && steps_.back().isRun) {
      Run& run = steps_.back().run;
      run.sourceBytes += sourceBytes;
      run.codeTo = codeTo;
      run.lastChar = lastChar;
      return;
    }
    steps_.push_back(repeats ? Step{true, {sourceBytes, codeFrom, codeTo, lastChar}} : Step{false, {}});
  }
  // Between the passes: the sizing pass's code, all of it for any program
  // that an emitting pass follows.
  void keepCode(std::span<const uint8_t> code) { code_.assign(code.begin(), code.end()); }

  // Emitting pass, before each statement: the run that starts here, or
  // nullptr when the statement here is to be compiled; either is taken.
  const Run* next() {
    if (next_ == steps_.size()) return nullptr;
    const Step& step = steps_[next_++];
    return step.isRun ? &step.run : nullptr;
  }
  std::span<const uint8_t> codeOf(const Run& run) const {
    return std::span(code_).subspan(run.codeFrom, run.codeTo - run.codeFrom);
  }

private:
  struct Step {
    bool isRun;
    Run run;
  };
  std::vector<Step> steps_;  // in the order the sizing pass met them
  size_t next_ = 0;
  std::vector<uint8_t> code_;
};

}  // namespace kc
