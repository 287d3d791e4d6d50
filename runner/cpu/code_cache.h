// Decoded blocks keyed by the linear address they start at. A block is a
// straight run of instructions up to one that may jump; every byte it was
// decoded from is marked in memory, and a store to a marked byte drops the
// blocks over it, so that changed code is decoded again.
#pragma once
#include <memory>
#include <vector>

#include "runner/cpu/core.h"

namespace runner::cpu {

struct Block {
  uint32_t linear = 0;
  uint16_t bytes = 0;
  uint8_t count = 0;  // instructions, not counting the closing entry
  bool live = false;
  Block* successor = nullptr;  // where the block was last left for: tried before the lookup
  std::vector<Op> ops;         // count instructions and an entry that leaves the block
};

class CodeCache {
public:
  static constexpr unsigned maxInstructions = 32;

  explicit CodeCache(Memory& memory);
  ~CodeCache();

  // The block for CS:IP at linear, decoded now if need be. A first
  // instruction that wraps IP past FFFFh gets a block of its own that is
  // not kept (and never live).
  Block* find(uint32_t linear, uint16_t ip) {
    uint32_t id = starts_[linear];
    if (id != 0) {
      Block* b = blocks_[id - 1].get();
      if (ip + b->bytes <= 0x10000u) return b;
    }
    return build(linear, ip);
  }

  // The block after `from`: its successor when that still stands for CS:IP.
  Block* next(Block* from, uint32_t linear, uint16_t ip) {
    Block* b = from->successor;
    if (b && b->linear == linear && b->live && ip + b->bytes <= 0x10000u) return b;
    b = find(linear, ip);
    from->successor = b;
    return b;
  }

  // Drops every block holding a byte of [begin, end).
  void invalidate(uint32_t begin, uint32_t end);

private:
  static constexpr unsigned pageShift = 8;

  Block* build(uint32_t linear, uint16_t ip);
  void decodeInto(Block& b, uint16_t ip);
  uint32_t allocate();
  void keep(uint32_t id);
  void drop(uint32_t id);
  void remark(uint32_t begin, uint32_t end);
  void flush();

  uint8_t* bytes_;
  uint8_t* marks_;
  std::vector<uint32_t> starts_;  // per linear address: block number + 1, or 0
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<uint32_t> free_;
  std::vector<std::vector<uint32_t>> pages_;  // blocks over each 256 bytes
  Block scratch_;
};

// The entry that closes every block, and what a dropped block's entries
// become: the block is left before the instruction.
const Op* leaveBefore(CpuState& s, const Op* op);

}  // namespace runner::cpu
