// DOS's memory blocks in paragraphs. A .COM program owns all memory from its
// PSP up, so an allocation fails until the program shrinks its block.
#pragma once
#include <cstdint>
#include <vector>

namespace runner {

struct MemoryAnswer {
  bool ok = false;
  uint16_t value = 0;    // the segment, or the DOS error code
  uint16_t largest = 0;  // paragraphs free, when it failed for want of room
};

class DosMemory {
public:
  DosMemory(uint16_t first, uint16_t top);
  MemoryAnswer allocate(uint16_t paragraphs);                  // 48h
  MemoryAnswer release(uint16_t segment);                      // 49h
  MemoryAnswer resize(uint16_t segment, uint16_t paragraphs);  // 4Ah

private:
  struct Block {
    uint16_t segment, paragraphs;
  };
  // Room from start up to the next block (or the top), skipping the block itself.
  uint16_t roomAt(uint16_t start, const Block* self) const;
  Block* find(uint16_t segment);

  uint16_t top_;
  std::vector<Block> blocks_;  // in address order
};

}  // namespace runner
