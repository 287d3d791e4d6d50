#include "runner/cpu/code_cache.h"

#include <algorithm>
#include <optional>

#include "runner/cpu/decoder.h"

namespace runner::cpu {

namespace {
// Past this many blocks everything is dropped and decoding starts afresh.
constexpr size_t blockLimit = 1u << 16;
}  // namespace

const Op* leaveBefore(CpuState& s, const Op* op) {
  s.ip = ipOf(s, op);
  s.done = op->index;
  return nullptr;
}

CodeCache::CodeCache(Memory& memory)
    : bytes_(memory.bytes_.data()),
      marks_(memory.marks_.data()),
      starts_(Memory::size, 0),
      pages_((Memory::size >> pageShift) + 1) {}

// Leaves no code marks behind for a cache that is gone.
CodeCache::~CodeCache() {
  for (auto& page : pages_)
    for (uint32_t id : page) {
      const Block& b = *blocks_[id];
      for (uint32_t a = b.linear; a < b.linear + b.bytes; ++a) marks_[a] &= ~mark::code;
    }
}

Block* CodeCache::build(uint32_t linear, uint16_t ip) {
  if (uint32_t old = starts_[linear]) drop(old - 1);
  if (blocks_.size() - free_.size() >= blockLimit) flush();
  uint32_t id = allocate();
  Block& b = *blocks_[id];
  b.linear = linear;
  decodeInto(b, ip);
  if (b.count == 0) {
    // An instruction across the end of the segment: decoded on every visit.
    free_.push_back(id);
    scratch_.linear = linear;
    decodeInto(scratch_, ip);
    scratch_.live = false;
    return &scratch_;
  }
  keep(id);
  return &b;
}

// Decodes from CS:IP up to an instruction that may jump, the instruction
// limit, or one that would wrap IP (left out, unless it is the first and
// the block is the scratch one).
void CodeCache::decodeInto(Block& b, uint16_t ip) {
  uint32_t base = b.linear - ip;
  b.ops.clear();
  uint32_t offset = 0;
  std::optional<Decoded> previous;
  while (b.ops.size() < maxInstructions) {
    uint8_t window[15];
    for (uint32_t i = 0; i < 15; ++i) window[i] = bytes_[base + ((ip + offset + i) & 0xFFFF)];
    Decoded d = decode(window, sizeof window);
    bool wraps = ip + offset + d.length > 0x10000u;
    if (wraps && (&b != &scratch_ || !b.ops.empty())) break;
    Handler fn = bindHandler(d);
    d.op.fn = d.op.alone = fn ? fn : invalidOpcode;
    d.op.offset = static_cast<uint16_t>(offset);
    d.op.index = static_cast<uint8_t>(b.ops.size());
    if (d.row && d.row->exec == X::jcc && previous) {
      if (Handler fused = bindCompareAndJump(*previous, d.row->sub)) b.ops.back().fn = fused;
    }
    b.ops.push_back(d.op);
    previous = d;
    offset += d.length;
    if (endsBlock(d) || wraps) break;
  }
  b.count = static_cast<uint8_t>(b.ops.size());
  b.bytes = static_cast<uint16_t>(offset);
  Op close{};
  close.fn = close.alone = leaveBefore;
  close.offset = static_cast<uint16_t>(offset);
  close.index = b.count;
  b.ops.push_back(close);
  b.live = true;
}

uint32_t CodeCache::allocate() {
  if (!free_.empty()) {
    uint32_t id = free_.back();
    free_.pop_back();
    return id;
  }
  blocks_.push_back(std::make_unique<Block>());
  return static_cast<uint32_t>(blocks_.size() - 1);
}

// Registers a decoded block: its start, its pages, its marks.
void CodeCache::keep(uint32_t id) {
  const Block& b = *blocks_[id];
  starts_[b.linear] = id + 1;
  for (uint32_t p = b.linear >> pageShift; p <= (b.linear + b.bytes - 1) >> pageShift; ++p) pages_[p].push_back(id);
  for (uint32_t a = b.linear; a < b.linear + b.bytes; ++a) marks_[a] |= mark::code;
}

// Unregisters a block. Its entries all leave the block at once, since it
// may be the one running now.
void CodeCache::drop(uint32_t id) {
  Block& b = *blocks_[id];
  if (!b.live) return;
  b.live = false;
  for (Op& op : b.ops) op.fn = op.alone = leaveBefore;
  if (starts_[b.linear] == id + 1) starts_[b.linear] = 0;
  uint32_t first = b.linear >> pageShift, last = (b.linear + b.bytes - 1) >> pageShift;
  for (uint32_t p = first; p <= last; ++p) std::erase(pages_[p], id);
  remark(b.linear, b.linear + b.bytes);
  free_.push_back(id);
}

// Marks over [begin, end) again from the blocks still there.
void CodeCache::remark(uint32_t begin, uint32_t end) {
  for (uint32_t a = begin; a < end; ++a) marks_[a] &= ~mark::code;
  for (uint32_t p = begin >> pageShift; p <= (end - 1) >> pageShift; ++p)
    for (uint32_t id : pages_[p]) {
      const Block& b = *blocks_[id];
      uint32_t from = std::max(begin, b.linear), to = std::min(end, b.linear + b.bytes);
      for (uint32_t a = from; a < to; ++a) marks_[a] |= mark::code;
    }
}

void CodeCache::invalidate(uint32_t begin, uint32_t end) {
  std::vector<uint32_t> hit;
  for (uint32_t p = begin >> pageShift; p <= (end - 1) >> pageShift && p < pages_.size(); ++p)
    for (uint32_t id : pages_[p]) {
      const Block& b = *blocks_[id];
      if (b.linear < end && begin < b.linear + b.bytes) hit.push_back(id);
    }
  for (uint32_t id : hit) drop(id);
}

void CodeCache::flush() {
  for (uint32_t id = 0; id < blocks_.size(); ++id) drop(id);
}

}  // namespace runner::cpu
