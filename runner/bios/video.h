// The BIOS screen in video memory: text at B800h with the cursor and mode in
// the BIOS data area, pixels at A000h (13h) or B800h (CGA 04h-06h). DOS
// console output goes through teletype here too, so the screen is always current.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runner/machine/cpu.h"
#include "runner/machine/host.h"

namespace runner {

// Where a CGA pixel lies: its byte, and its bits in it.
struct CgaPixel {
  uint32_t address;
  int shift;
  uint8_t mask;
};

struct TextWindow {
  uint8_t top = 0, left = 0, bottom = 24, right = 79;
};

class Video {
public:
  explicit Video(Cpu& cpu) : cpu_(cpu) {}

  void attach(Screen* screen) { screen_ = screen; }
  void reset();  // mode 3, a blank page, the cursor home
  // Sets a mode and clears its memory; false for one not offered (kept as text).
  bool setMode(uint8_t mode);
  uint8_t mode() const;
  // True the first time a mode not offered was asked for.
  bool firstUnshownMode() { return !std::exchange(unshownNoted_, true); }
  bool graphics() const;

  void teletype(std::string_view text);
  void setCursor(uint8_t row, uint8_t column);
  uint8_t cursorRow() const;
  uint8_t cursorColumn() const;
  bool cursorShown() const;  // the shape's start line without bit 5, not past its end
  void scroll(int lines, uint8_t attribute, TextWindow window);  // lines < 0: down; 0: clear
  void writeCells(uint8_t character, uint8_t attribute, uint16_t count, bool withAttribute);
  uint16_t readCell() const;  // attribute high, character low
  void putPixel(uint16_t x, uint16_t y, uint8_t colour);
  uint8_t pixel(uint16_t x, uint16_t y) const;

  // The 80x25 text page as character and attribute words.
  std::vector<uint16_t> textPage() const;
  // Tells the screen when the program wrote video memory itself.
  void noticeDirectWrites();
  // The program used the BIOS screen: the screen takes the terminal.
  void engage();

private:
  uint32_t cellAddress(uint8_t row, uint8_t column) const;
  std::optional<CgaPixel> cgaPixel(uint16_t x, uint16_t y) const;  // none off the mode's screen
  void rememberText();

  Cpu& cpu_;
  Screen* screen_ = nullptr;
  bool engaged_ = false;
  bool unshownNoted_ = false;
  std::vector<uint8_t> written_;  // the text page as the BIOS last left it
};

}  // namespace runner
