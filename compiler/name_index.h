// Names to numbers for the symbol tables, which hold at most 255 entries:
// open addressing in twice as many slots, so a look-up hashes the name once
// and compares it with a name or two, and nothing is allocated per entry
// beyond the name.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

class NameIndex {
public:
  static constexpr size_t capacity = 255;

  // The number stored for name, or nothing.
  std::optional<size_t> find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name).has_value(); }
  // Stores number for name unless it has one: the first stays. At most
  // capacity names: the tables refuse a further entry before they get here.
  void insert(std::string_view name, size_t number);

private:
  static constexpr size_t slotCount = 2 * (capacity + 1);
  // The slot that holds name, or the empty one where it would go.
  size_t slotOf(std::string_view name) const;

  struct Entry {
    std::string name;
    size_t number;
  };
  std::vector<Entry> entries_;
  std::array<uint16_t, slotCount> slots_{};  // 1 + a position in entries_; 0 is an empty slot
};

}  // namespace kc
