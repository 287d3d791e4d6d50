// The mouse driver's own state (INT 33h): the range the pointer is kept in,
// the button counts already reported, the position motion is counted from.
#pragma once
#include <cstdint>

#include "runner/host.h"

namespace runner {

class MouseDriver {
 public:
  void reset();
  void setRange(bool horizontal, uint16_t low, uint16_t high);
  uint16_t clampX(uint16_t x) const;
  uint16_t clampY(uint16_t y) const;
  // Presses (or releases) of the button since the last question about it.
  uint16_t newCount(const Mouse::State& state, uint16_t button, bool presses);
  // Motion in mickeys (8 to 8 pixels) since the last question.
  void motion(const Mouse::State& state, int16_t& dx, int16_t& dy);

 private:
  uint16_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  uint16_t seenPresses_[3] = {}, seenReleases_[3] = {};
  uint16_t lastX_ = 0, lastY_ = 0;
};

}  // namespace runner
