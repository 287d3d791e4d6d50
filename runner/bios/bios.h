// The BIOS: its data area, the screen (INT 10h), the keyboard (INT 16h),
// the clock (INT 1Ah), the system waits (INT 15h), the small services
// (11h, 12h) and the absent devices (05h, 13h, 14h, 17h) offered in the
// machine's table.
#pragma once
#include "runner/bios/keyboard.h"
#include "runner/bios/video.h"
#include "runner/machine/services.h"

namespace runner {

class Bios : public ServiceLayer {
public:
  explicit Bios(Machine& machine);

  Video& video() { return video_; }
  Keyboard& keyboard() { return keyboard_; }

  void load() override;
  void beginCall() override { keyboard_.beginCall(); }
  void keepTime() override { keyboard_.pumpKeys(); }
  void slice() override;
  std::optional<uint8_t> portIn(uint16_t port) override;
  void runEnded() override { video_.noticeDirectWrites(); }

private:
  Video video_;
  Keyboard keyboard_;
  bool retraceBit_ = false;
};

}  // namespace runner
