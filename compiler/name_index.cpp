#include "compiler/name_index.h"

#include <bit>
#include <cstring>

namespace kc {

namespace {

// Eight bytes at a time (the last eight overlapping those before them),
// each step multiplied through; the slot is the product's top bits, which
// depend on every byte, so names that differ only in their last characters
// (ETYKIETA1, ETYKIETA2) spread over the slots.
size_t slotHashOf(std::string_view name, unsigned slotBits) {
  constexpr uint64_t multiplier = 0x9E3779B97F4A7C15;
  const char* const bytes = name.data();
  const size_t size = name.size();
  auto bytesAt = [bytes](size_t at, size_t count) {
    uint64_t value = 0;
    std::memcpy(&value, bytes + at, count);
    return value;
  };
  uint64_t hash = size;
  if (size >= 8) {
    for (size_t at = 0; size - at > 8; at += 8) hash = (hash ^ bytesAt(at, 8)) * multiplier;
    hash = (hash ^ bytesAt(size - 8, 8)) * multiplier;
  } else if (size >= 4) {
    hash = (hash ^ (bytesAt(0, 4) | bytesAt(size - 4, 4) << 32)) * multiplier;
  } else {
    uint64_t few = 0;
    for (size_t i = 0; i < size; ++i) few |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
    hash = (hash ^ few) * multiplier;
  }
  return static_cast<size_t>(hash >> (64 - slotBits));
}

}  // namespace

size_t NameIndex::slotOf(std::string_view name) const {
  static_assert((slotCount & (slotCount - 1)) == 0);
  // Fewer names than slots: the probe always meets an empty slot.
  for (size_t slot = slotHashOf(name, static_cast<unsigned>(std::countr_zero(slotCount)));;
       slot = (slot + 1) & (slotCount - 1))
    if (slots_[slot] == 0 || entries_[slots_[slot] - 1].name == name) return slot;
}

std::optional<size_t> NameIndex::find(std::string_view name) const {
  const uint16_t taken = slots_[slotOf(name)];
  if (taken == 0) return std::nullopt;
  return entries_[taken - 1].number;
}

void NameIndex::insert(std::string_view name, size_t number) {
  const size_t slot = slotOf(name);
  if (slots_[slot] != 0) return;
  if (entries_.empty()) entries_.reserve(capacity);
  entries_.push_back({std::string(name), number});
  slots_[slot] = static_cast<uint16_t>(entries_.size());
}

}  // namespace kc
