// The mouse driver's own state (INT 33h): the range the pointer is kept in,
// a position the program set, the button counts already reported, the
// position motion is counted from, and the program's event handler.
#pragma once
#include <cstdint>
#include <optional>

#include "runner/bios/video.h"
#include "runner/machine/host.h"
#include "runner/machine/registers.h"
#include "runner/machine/services.h"

namespace runner {

// The conditions of the event handler's mask and of AX when it is called.
namespace mouse_event {
constexpr uint16_t moved = 0x01;
constexpr uint16_t pressed(int button) { return static_cast<uint16_t>(0x02 << 2 * button); }
constexpr uint16_t released(int button) { return static_cast<uint16_t>(0x04 << 2 * button); }
}  // namespace mouse_event

class MouseDriver {
public:
  void reset();
  void setRange(bool horizontal, uint16_t low, uint16_t high);
  // Where the pointer is: the host's, kept in the range, or the place the
  // program set until the mouse moves.
  uint16_t x(const Mouse::State& state) const;
  uint16_t y(const Mouse::State& state) const;
  uint16_t clampX(uint16_t x) const;
  uint16_t clampY(uint16_t y) const;
  void place(const Mouse::State& state, uint16_t x, uint16_t y);
  // The buttons held, and those pressed and let go since the last question,
  // so a click shorter than the program's polling is seen once.
  uint16_t buttons(const Mouse::State& state);
  // Presses (or releases) of the button since the last question about it.
  uint16_t newCount(const Mouse::State& state, uint16_t button, bool presses);
  // Motion in mickeys (8 to 8 pixels) since the last question.
  void motion(const Mouse::State& state, int16_t& dx, int16_t& dy);

  // The event handler (0Ch): called far with the conditions of its mask.
  void setHandler(const Mouse::State& state, uint16_t mask, uint16_t segment, uint16_t offset);
  // The conditions of the mask met since the last call; 0: none, or no handler.
  uint16_t newEvents(const Mouse::State& state);
  uint16_t handlerSegment() const { return handlerSegment_; }
  uint16_t handlerOffset() const { return handlerOffset_; }
  // The program's registers while its handler runs.
  std::optional<Registers> interrupted;

private:
  uint16_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  uint16_t seenPresses_[3] = {}, seenReleases_[3] = {}, polledPresses_[3] = {};
  uint16_t lastX_ = 0, lastY_ = 0;
  std::optional<Mouse::State> placedFrom_;  // the host's state when the program placed the pointer
  uint16_t placedX_ = 0, placedY_ = 0;
  uint16_t handlerMask_ = 0, handlerSegment_ = 0, handlerOffset_ = 0;
  Mouse::State handlerSeen_;
};

// INT 33h in the machine's table, and the event handler called as the
// driver does from the mouse's interrupt: between slices, and in a wait
// for a key, which is made again once the handler returns.
class MouseService : public ServiceLayer {
public:
  MouseService(Machine& machine, Video& video);
  MouseDriver& mouseDriver() { return driver_; }
  Video& video() { return video_; }

  void load() override;
  void slice() override { callHandler(); }
  bool interruptWait() override { return callHandler(); }

private:
  // Calls the handler when its conditions were met; true: called.
  bool callHandler();
  // The handler returned to the driver's stub: the program goes on as it was.
  void returnFromHandler();

  Video& video_;
  MouseDriver driver_;
};

}  // namespace runner
