/*
 * Lays out the data area in two passes: sizing adds up the lengths, emitting copies the bytes into
 * dataImage and moves dataPointer on.
 */
#include "compiler/emit.h"

#include <algorithm>

namespace kc {

void emitData(const std::string& bytes) {
  CompileState& s = state();
  if (s.sizing()) {
    // dataSize is cut to 16 bits; checkSizingResults therefore uses dataBytesCounted for the 64 KB
    // limit.
    s.dataSize = static_cast<uint16_t>(s.dataSize + bytes.size());
    s.dataBytesCounted += bytes.size();
    return;
  }
  // Never past the image, even if a handler places more than it counted.
  size_t offset = static_cast<uint16_t>(s.dataPointer - s.dataBase);
  if (offset < s.dataImage.size()) {
    size_t room = std::min(bytes.size(), s.dataImage.size() - offset);
    std::copy_n(bytes.begin(), room, s.dataImage.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  s.dataPointer = static_cast<uint16_t>(s.dataPointer + bytes.size());
}

uint16_t placeData(const std::string& bytes) {
  const uint16_t address = state().dataPointer;
  emitData(bytes);
  return address;
}

}  // namespace kc
