#include "runner/host/palette.h"

#include <array>

namespace runner {

namespace {

constexpr tui::Rgb textColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The grey ramp of colours 16-31, in the DAC's 6-bit steps.
constexpr uint8_t greyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// Colours 32-247: three brightnesses, each in three saturations, of 24 hues.
constexpr uint8_t brightness[3] = {63, 28, 16};
constexpr uint8_t saturationFloor[3][3] = {{0, 31, 45}, {0, 14, 20}, {0, 8, 11}};

uint8_t eightBit(int sixBit) { return static_cast<uint8_t>(sixBit * 255 / 63); }

// The hue wheel from blue through magenta, red, yellow, green and cyan, four steps an edge.
tui::Rgb wheel(int hue, int low, int high) {
  static constexpr int corners[7][3] = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
  const int edge = hue / 4, step = hue % 4;
  int c[3];
  for (int i = 0; i < 3; ++i) {
    int from = corners[edge][i] * 4, to = corners[edge + 1][i] * 4;
    c[i] = low + (high - low) * (from + (to - from) * step / 4) / 4;
  }
  return {eightBit(c[0]), eightBit(c[1]), eightBit(c[2])};
}

const std::array<tui::Rgb, 256> vgaPalette = [] {
  std::array<tui::Rgb, 256> p{};
  for (int i = 0; i < 16; ++i) p[i] = textColours[i];
  for (int i = 0; i < 16; ++i) p[16 + i] = {eightBit(greyRamp[i]), eightBit(greyRamp[i]), eightBit(greyRamp[i])};
  for (int group = 0; group < 9; ++group)
    for (int hue = 0; hue < 24; ++hue)
      p[32 + group * 24 + hue] = wheel(hue, saturationFloor[group / 3][group % 3], brightness[group / 3]);
  return p;  // 248-255 stay black
}();

}  // namespace

tui::Rgb textColour(uint8_t index) { return textColours[index & 15]; }
tui::Rgb vgaColour(uint8_t index) { return vgaPalette[index]; }

// Mode 06h: black and white; 04h and 05h: the BIOS's palette 1 (cyan, magenta, white).
tui::Rgb cgaColour(uint8_t mode, uint8_t pixel) {
  if (mode == 0x06) return pixel ? textColours[15] : textColours[0];
  static constexpr uint8_t paletteOne[4] = {0, 3, 5, 7};
  return textColours[paletteOne[pixel & 3]];
}

}  // namespace runner
