/*
 * Hands out and takes back ranges of paragraphs below a fixed top. Only the blocks in use are
 * listed; roomAt works out free room from the gaps between them, so neighbouring gaps need no
 * merging after a release. allocate and resize both go by its answer, and a refusal for want of
 * room carries the largest size that would have fitted.
 */
#include "runner/dos/dos_memory.h"

#include <algorithm>

namespace runner {

namespace {

constexpr uint16_t notEnoughMemory = 0x08, badBlock = 0x09;

}  // namespace

DosMemory::DosMemory(uint16_t first, uint16_t top) : top_(top), blocks_{{first, static_cast<uint16_t>(top - first)}} {}

DosMemory::Block* DosMemory::find(uint16_t segment) {
  for (auto& b : blocks_)
    if (b.segment == segment) return &b;
  return nullptr;
}

// A start inside another block has no room. With the top at 9000h and the next block at 1800h, a
// start of 1200h has 600h paragraphs.
uint16_t DosMemory::roomAt(uint16_t start, const Block* self) const {
  uint32_t end = top_;
  for (const auto& b : blocks_)
    if (&b != self && b.segment >= start && b.segment < end) end = b.segment;
  for (const auto& b : blocks_)
    if (&b != self && b.segment < start && b.segment + uint32_t{b.paragraphs} > start) return 0;
  return static_cast<uint16_t>(end - start);
}

// First fit: after each block, or at the program's own start.
MemoryAnswer DosMemory::allocate(uint16_t paragraphs) {
  uint16_t largest = 0;
  for (const auto& b : std::vector<Block>(blocks_)) {
    // Added in 32 bits, so a block ending at 10000h does not wrap round to segment 0.
    uint32_t start = b.segment + uint32_t{b.paragraphs};
    if (start >= top_) continue;
    uint16_t room = roomAt(static_cast<uint16_t>(start), nullptr);
    if (room >= paragraphs) {
      blocks_.push_back({static_cast<uint16_t>(start), paragraphs});
      std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& c) { return a.segment < c.segment; });
      return {true, static_cast<uint16_t>(start), 0};
    }
    largest = std::max(largest, room);
  }
  return {false, notEnoughMemory, largest};
}

MemoryAnswer DosMemory::release(uint16_t segment) {
  Block* b = find(segment);
  if (!b) return {false, badBlock, 0};
  blocks_.erase(blocks_.begin() + (b - blocks_.data()));
  return {true, 0, 0};
}

MemoryAnswer DosMemory::resize(uint16_t segment, uint16_t paragraphs) {
  Block* b = find(segment);
  if (!b) return {false, badBlock, 0};
  uint16_t room = roomAt(segment, b);
  if (paragraphs > room) return {false, notEnoughMemory, room};
  b->paragraphs = paragraphs;
  return {true, segment, 0};
}

}  // namespace runner
