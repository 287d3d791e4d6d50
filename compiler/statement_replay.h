// Statements whose text makes the same code in both passes: remarks, NIC,
// the flag words, byte lists, labels, KONIEC and empty lines; the jumps,
// calls and PROCEDURA, whose addresses and lengths the sizing pass fills in
// once its tables are whole (fixups); and STALA, whose constant the emitting
// pass records and places as it replays. The sizing pass notes each run of
// them with the code it made; the emitting pass copies that code and skips
// their text instead of compiling them again. Every other statement is
// compiled in both passes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/code_sink.h"

namespace kc {

enum class SymbolKind;  // compiler/symbols.h

class StatementReplay {
public:
  // Two bytes of code that the sizing pass could not know: the address of
  // the entry named, less base, or (PROCEDURA) its length less base. Small,
  // its name kept with the others': a program may have thousands.
  struct Fixup {
    enum class Use : uint8_t { address, length };
    Use use;
    SymbolKind kind;
    uint16_t base;
    uint32_t position;            // in the sizing pass's code (below 64 KB when replayed)
    uint32_t nameFrom, nameSize;  // in names_
  };

  // A STALA's constant: its name, the bytes it places and where its
  // statement starts.
  struct Constant {
    std::string name;
    std::string bytes;
    uint64_t statementStart;
  };

  struct Run {
    uint64_t compiledBefore;              // statements compiled since the run before
    uint64_t statements;                  // in the run
    uint64_t sourceBytes;                 // read in the sizing pass, line ends included
    uint32_t codeFrom, codeTo;            // in the sizing pass's code (below 64 KB when an emitting pass follows)
    uint32_t constantsFrom, constantsTo;  // its STALA statements' constants
    uint8_t lastChar;                     // currentChar after the run
  };

  // At the start of each pass: whether the character read last, which
  // carries over from the end of one pass into the next, leaves the word
  // reader reading no word ("#", "*", "="). When that differs, the emitting
  // pass's first statement may read otherwise than the sizing pass's (a
  // source that ends in a lone CR and "="): then nothing is replayed.
  void startPass(bool sizing, bool wordUnread) {
    if (sizing)
      startedWordUnread_ = wordUnread;
    else if (wordUnread != startedWordUnread_)
      abandon();
  }

  // Sizing pass, after each statement (or lines of them) and its line end:
  // whether it repeats in the emitting pass as it ran here, how many
  // statements it holds, the bytes of the current source it read, the code
  // it made and currentChar after it.
  void note(bool repeats, uint64_t statements, uint64_t sourceBytes, uint64_t codeFrom, uint64_t codeTo,
            uint8_t lastChar) {
    // Past 64 KB no emitting pass follows: nothing more is kept, however
    // long the source.
    if (codeTo > mostCode) abandon();
    if (abandoned_) return;
    if (!repeats) {
      constants_.resize(runs_.empty() ? 0 : runs_.back().constantsTo);  // a compiled STALA records its own
      ++compiled_;
      return;
    }
    const auto constantsTo = static_cast<uint32_t>(constants_.size());
    // Runs that follow each other are one: their code follows on too.
    if (!runs_.empty() && compiled_ == 0) {
      Run& run = runs_.back();
      run.statements += statements;
      run.sourceBytes += sourceBytes;
      run.codeTo = static_cast<uint32_t>(codeTo);
      run.constantsTo = constantsTo;
      run.lastChar = lastChar;
      return;
    }
    const uint32_t constantsFrom = runs_.empty() ? 0 : runs_.back().constantsTo;
    runs_.push_back(Run{compiled_, statements, sourceBytes, static_cast<uint32_t>(codeFrom),
                        static_cast<uint32_t>(codeTo), constantsFrom, constantsTo, lastChar});
    compiled_ = 0;
  }
  // Between the passes: the sizing pass's code, all of it for any program
  // that an emitting pass follows.
  void keepCode(CodeSink::Kept code) {
    code_ = std::move(code);
    compiled_ = 0;
  }

  // Sizing pass: a fixup of the statement being compiled.
  void noteFixup(Fixup::Use use, SymbolKind kind, std::string_view name, uint64_t position, uint16_t base) {
    // Past 64 KB the statement's note abandons the replay.
    if (abandoned_ || position > mostCode) return;
    fixups_.push_back({use, kind, base, static_cast<uint32_t>(position), static_cast<uint32_t>(names_.size()),
                       static_cast<uint32_t>(name.size())});
    names_.append(name);
  }
  // Sizing pass: the constant of the STALA being compiled.
  void noteConstant(Constant constant) {
    if (!abandoned_) constants_.push_back(std::move(constant));
  }
  const std::vector<Fixup>& fixups() const { return fixups_; }
  std::string nameOf(const Fixup& fixup) const { return names_.substr(fixup.nameFrom, fixup.nameSize); }
  // Between the passes: a fixup's value written into the kept code.
  void patch(uint64_t position, uint16_t value) {
    if (position + 2 > code_.size) return;
    code_.bytes[position] = static_cast<uint8_t>(value & 0xFF);
    code_.bytes[position + 1] = static_cast<uint8_t>(value >> 8);
  }
  // Sizing pass or between the passes: nothing is replayed (say a fixup
  // names what no table holds, or a STALA repeats a name: an error the
  // emitting pass must meet where it stands).
  void abandon() {
    abandoned_ = true;
    runs_.clear();
    fixups_.clear();
    names_.clear();
    constants_.clear();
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
  std::span<const Constant> constantsOf(const Run& run) const {
    return std::span(constants_).subspan(run.constantsFrom, run.constantsTo - run.constantsFrom);
  }
  std::span<const uint8_t> codeOf(const Run& run) const {
    return std::span(code_.bytes.get() + run.codeFrom, run.codeTo - run.codeFrom);
  }

private:
  // An emitting pass follows only a program whose code and data fit 64 KB.
  static constexpr uint64_t mostCode = 1 << 16;

  std::vector<Run> runs_;  // in the order the sizing pass met them
  std::vector<Fixup> fixups_;
  std::string names_;  // of the fixups, one after another
  std::vector<Constant> constants_;
  uint64_t compiled_ = 0;  // statements compiled since the last run
  bool abandoned_ = false;
  bool startedWordUnread_ = false;  // the sizing pass's start, as above
  size_t next_ = 0;
  CodeSink::Kept code_;
};

}  // namespace kc
