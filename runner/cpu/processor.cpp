// The run loop over decoded blocks, the registers as the machine sees
// them, breakpoints, watches and the stop request.
#include "runner/cpu/processor.h"

#include <algorithm>

#include "runner/cpu/code_cache.h"
#include "runner/cpu/flags.h"

namespace runner::cpu {

// An atomic that used a lock could deadlock if the signal arrived while the interrupted thread
// held it.
static_assert(std::atomic<bool>::is_always_lock_free, "requestStop must be safe from a signal handler");

namespace {

// Covers [begin, end). Its place in the list is the number addWatch returned.
struct Watch {
  uint32_t begin, end;
  WatchKind kind;
  bool used;
};

}  // namespace

// The processor's working state, which is also the memory's observer: writes through Memory and
// the processor's own stores both reach the cache by codeWritten. It keeps raw pointers into the
// memory's arrays, so the Memory must outlive it.
struct Processor::State final : CpuState {
  State(Memory& m, PortBus& p) : cache(m) {
    memory = &m;
    ports = &p;
    mem = m.bytes_.data();
    marks = m.marks_.data();
    m.observer_ = this;
  }
  ~State() { memory->observer_ = nullptr; }

  void codeWritten(uint32_t begin, uint32_t end) override { cache.invalidate(begin, end); }

  template <bool Debug>
  Stop loop(uint64_t budget, bool skipBreakpoint);
  template <bool Debug>
  bool runSingly(Block& b, uint64_t& left, bool& skipBreakpoint, Stop& out);
  bool debugging() const { return !breakpoints.empty() || !watches.empty(); }
  void applyWatchMarks();

  CodeCache cache;
  uint64_t retired = 0;
  std::atomic<bool> stopRequest{false};
  std::vector<uint32_t> breakpoints;
  std::vector<Watch> watches;
};

// A watched byte stored to stops the run after the instruction; a code
// byte drops the blocks decoded from it.
void CpuState::storeNoted(uint32_t linear, unsigned count) {
  bool code = false;
  for (unsigned i = 0; i < count; ++i) {
    uint8_t m = marks[linear + i];
    code |= (m & mark::code) != 0;
    // The first watched byte is the one reported: a 4-byte store at 1000h with a watch on 1002h
    // and 1003h gives 1002h. A hit already pending is kept.
    if ((m & mark::writeWatch) && !watchHit) {
      watchHit = true;
      watchAddress = linear + i;
    }
  }
  if (code) codeWritten(linear, linear + count);
}

void CpuState::readNoted(uint32_t linear, unsigned count) {
  for (unsigned i = 0; i < count && !watchHit; ++i)
    if (marks[linear + i] & mark::readWatch) {
      watchHit = true;
      watchAddress = linear + i;
    }
}

// Whole blocks while the budget allows and nothing is being watched; one
// instruction at a time otherwise.
template <bool Debug>
Stop Processor::State::loop(uint64_t budget, bool skipBreakpoint) {
  uint64_t left = budget;
  Block* last = nullptr;
  for (;;) {
    // Looked at between blocks, and cleared when taken so that it ends one run. A request made
    // before run stops that run before its first instruction.
    if (stopRequest.load(std::memory_order_relaxed)) [[unlikely]] {
      stopRequest.store(false, std::memory_order_relaxed);
      return Stop{Stop::Kind::stopRequested};
    }
    if (left == 0) return Stop{Stop::Kind::budgetSpent};
    uint32_t linear = segBase[segCs] + ip;
    Block* b = last ? cache.next(last, linear, ip) : cache.find(linear, ip);
    last = b;
    // A block runs whole only if all of it fits, so the budget is never overrun: with 3 left, a
    // block of 5 goes to runSingly.
    if (!Debug && b->count <= left) {
      blockIp = ip;
      const Op* op = b->ops.data();
      // Each handler returns the next op, or null to leave the block; done then holds the number
      // of instructions completed in it.
      while ((op = op->fn(*this, op))) {
      }
      retired += done;
      left -= done;
      if (stopped) [[unlikely]] {
        stopped = false;
        return stop;
      }
      continue;
    }
    Stop out;
    if (runSingly<Debug>(*b, left, skipBreakpoint, out)) return out;
  }
}

// Runs a block's instructions one by one; true with out set when the run
// stops, false to go on with the next block.
template <bool Debug>
bool Processor::State::runSingly(Block& b, uint64_t& left, bool& skipBreakpoint, Stop& out) {
  blockIp = ip;
  // A last instruction that falls through returns the op after it, so an entry with an index of at
  // least count must follow.
  for (const Op* op = b.ops.data(); op->index < b.count;) {
    // Tested before the instruction runs, so ip still points at it. skipBreakpoint exempts just
    // the first instruction of a run.
    if (Debug && !skipBreakpoint && (marks[b.linear + op->offset] & mark::breakpoint)) {
      out = Stop{Stop::Kind::breakpoint};
      return true;
    }
    skipBreakpoint = false;
    const Op* next = op->alone(*this, op);
    // done counts from the start of the block, and the earlier instructions were already added one
    // by one. Leaving at index 2 with done=3 adds 1; with done=2 it adds 0.
    uint8_t completed = next ? 1 : static_cast<uint8_t>(done - op->index);
    if (next) ip = ipOf(*this, next);
    retired += completed;
    left -= completed;
    if (stopped) {
      stopped = false;
      // A watch hit by the same instruction is dropped here, or the next run would report it.
      watchHit = false;
      out = stop;
      return true;
    }
    if (Debug && watchHit) {
      watchHit = false;
      out = Stop{Stop::Kind::watch, 0, watchAddress};
      return true;
    }
    if (left == 0) {
      out = Stop{Stop::Kind::budgetSpent};
      return true;
    }
    // The instruction may have overwritten its own block. The remaining ops would then be stale,
    // so the loop looks the code up again at ip.
    if (!next || !b.live) return false;
    op = next;
  }
  // Reached when the last instruction falls through. The sum wraps at 16 bits: FFF0h plus 10h
  // bytes gives 0000h.
  ip = static_cast<uint16_t>(blockIp + b.bytes);
  return false;
}

// The watch marks over memory again from the watches in use.
void Processor::State::applyWatchMarks() {
  constexpr uint8_t both = mark::readWatch | mark::writeWatch;
  // Only the watch bits go; code and breakpoint marks stay. Rebuilding from the list keeps bytes
  // marked where a removed watch overlapped another, at the cost of a pass over the whole memory.
  for (uint32_t a = 0; a < Memory::size; ++a) marks[a] &= ~both;
  watchingReads = false;
  for (const Watch& w : watches) {
    if (!w.used) continue;
    uint8_t bits = (static_cast<uint8_t>(w.kind) & 1 ? mark::readWatch : 0) |
                   (static_cast<uint8_t>(w.kind) & 2 ? mark::writeWatch : 0);
    for (uint32_t a = w.begin; a < std::min(w.end, Memory::size); ++a) marks[a] |= bits;
    watchingReads |= (bits & mark::readWatch) != 0;
  }
}

Processor::Processor(Memory& memory, PortBus& ports) : state_(new State(memory, ports)) {}

// The marks live in the Memory, which outlasts the processor, so they are taken off while the
// state still exists.
Processor::~Processor() {
  clearBreakpoints();
  state_->watches.clear();
  state_->applyWatchMarks();
  delete state_;
}

uint32_t Processor::gpr(Gpr r) const { return state_->r[static_cast<int>(r)]; }
void Processor::setGpr(Gpr r, uint32_t value) { state_->r[static_cast<int>(r)] = value; }
uint16_t Processor::seg(Seg r) const { return state_->sreg[static_cast<int>(r)]; }
void Processor::setSeg(Seg r, uint16_t value) { state_->setSeg(static_cast<unsigned>(r), value); }
uint16_t Processor::ip() const { return state_->ip; }
void Processor::setIp(uint16_t value) { state_->ip = value; }
uint32_t Processor::flags() const { return materialize(*state_); }

void Processor::setFlags(uint32_t value) {
  // Pending lazy flags must be dropped, or a later materialize could work from them instead of the
  // value set here.
  state_->lazy.kind = Lazy::none;
  state_->eflags = (value & writableFlags) | 0x0002;
}

// The choice holds for the whole run. A run that starts on a breakpoint stops there with nothing
// executed; step gets past it.
Stop Processor::run(uint64_t budget) {
  return state_->debugging() ? state_->loop<true>(budget, false) : state_->loop<false>(budget, false);
}

// A budget of one instruction, with watches active and a breakpoint at the current ip ignored.
Stop Processor::step() { return state_->loop<true>(1, true); }

uint64_t Processor::retired() const { return state_->retired; }

void Processor::setBreakpoint(uint32_t linear, bool on) {
  if (linear >= Memory::size) return;
  auto& list = state_->breakpoints;
  // Erasing first keeps one entry per address however often it is set.
  std::erase(list, linear);
  if (on) {
    list.push_back(linear);
    state_->marks[linear] |= mark::breakpoint;
  } else {
    state_->marks[linear] &= ~mark::breakpoint;
  }
}

void Processor::clearBreakpoints() {
  for (uint32_t linear : state_->breakpoints) state_->marks[linear] &= ~mark::breakpoint;
  state_->breakpoints.clear();
}

int Processor::addWatch(uint32_t begin, uint32_t end, WatchKind kind) {
  auto& list = state_->watches;
  list.push_back(Watch{begin, end, kind, true});
  state_->applyWatchMarks();
  return static_cast<int>(list.size() - 1);
}

// Numbers stay valid: a removed watch keeps its place, unused.
void Processor::removeWatch(int number) {
  auto& list = state_->watches;
  if (number < 0 || number >= static_cast<int>(list.size())) return;
  list[number].used = false;
  // Once no watch is in use the list empties, so debugging() can turn false and whole blocks run
  // again. Numbering then restarts at 0.
  if (std::none_of(list.begin(), list.end(), [](const Watch& w) { return w.used; })) list.clear();
  state_->applyWatchMarks();
}

// Relaxed order is enough, because the flag publishes no other data.
void Processor::requestStop() { state_->stopRequest.store(true, std::memory_order_relaxed); }

}  // namespace runner::cpu
