#include "compiler/name_index.h"

namespace kc {

namespace {

// FNV-1a: names differ mostly in their last characters (ETYKIETA1,
// ETYKIETA2), which it mixes into every bit.
uint32_t hashOf(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

}  // namespace

size_t NameIndex::slotOf(std::string_view name) const {
  static_assert((slotCount & (slotCount - 1)) == 0);
  // Fewer names than slots: the probe always meets an empty slot.
  for (size_t slot = hashOf(name) & (slotCount - 1);; slot = (slot + 1) & (slotCount - 1))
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
