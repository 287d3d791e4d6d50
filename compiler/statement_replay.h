// Statements whose text makes the same code in both passes whatever the
// symbol tables hold: remarks, NIC, the flag words, byte lists, labels and
// empty lines. The sizing pass notes each run of them with the code it made;
// the emitting pass copies that code and reads past their text instead of
// compiling them again. Every other statement is compiled in both passes.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "compiler/code_sink.h"

namespace kc {

class StatementReplay {
public:
  struct Run {
    uint64_t compiledBefore;    // statements compiled since the run before
    uint64_t sourceBytes;       // read in the sizing pass, line ends included
    uint32_t codeFrom, codeTo;  // in the sizing pass's code (below 64 KB when an emitting pass follows)
    uint8_t lastChar;           // currentChar after the run
  };

  // Sizing pass, after each statement and its line end: whether it repeats
  // in the emitting pass as it ran here, the bytes of the current source it
  // read, the code it made and currentChar after it.
  void note(bool repeats, uint64_t sourceBytes, uint64_t codeFrom, uint64_t codeTo, uint8_t lastChar) {
    if (!repeats) {
      ++compiled_;
      return;
    }
    // Runs that follow each other are one: their code follows on too.
    if (!runs_.empty() && compiled_ == 0) {
      Run& run = runs_.back();
      run.sourceBytes += sourceBytes;
      run.codeTo = static_cast<uint32_t>(codeTo);
      run.lastChar = lastChar;
      return;
    }
    runs_.push_back(
        Run{compiled_, sourceBytes, static_cast<uint32_t>(codeFrom), static_cast<uint32_t>(codeTo), lastChar});
    compiled_ = 0;
  }
  // Between the passes: the sizing pass's code, all of it for any program
  // that an emitting pass follows.
  void keepCode(CodeSink::Kept code) {
    code_ = std::move(code);
    compiled_ = 0;
  }

  // Emitting pass, before each statement: the run that starts here, or
  // nullptr when the statement here is to be compiled; either is taken.
  const Run* next() {
    if (next_ == runs_.size()) return nullptr;
    if (compiled_ != runs_[next_].compiledBefore) {
      ++compiled_;
      return nullptr;
    }
    compiled_ = 0;
    return &runs_[next_++];
  }
  std::span<const uint8_t> codeOf(const Run& run) const {
    return std::span(code_.bytes.get() + run.codeFrom, run.codeTo - run.codeFrom);
  }

private:
  std::vector<Run> runs_;  // in the order the sizing pass met them
  uint64_t compiled_ = 0;  // statements compiled since the last run
  size_t next_ = 0;
  CodeSink::Kept code_;
};

}  // namespace kc
