// What screen mode writes and reads: cells painted by difference in the
// terminal's colour depth, and terminal keys turned into BIOS codes.
#include <gtest/gtest.h>

#include "runner/host/terminal_screen.h"
#include "tui/terminal/ansi_painter.h"
#include "tui/terminal/key_decoder.h"

namespace runnertest {
namespace {

using tui::AnsiPainter;
using tui::ColourDepth;
using tui::PaintCell;

// In the 16-colour case these are bright yellow, 93 (90 + 3), on blue, 44 (40 + 4). In the
// 256-colour cube yellow is 16 + 36*5 + 6*5 + 1 = 227 and blue is 16 + 3 = 19.
const tui::Rgb blue{0, 0, 170}, yellow{255, 255, 85};

TEST(AnsiPainter, ASecondFrameWritesOnlyTheCellsThatChanged) {
  AnsiPainter painter(ColourDepth::direct);
  std::vector<PaintCell> frame(4, PaintCell{U'a', yellow, blue});
  std::string first = painter.paint(frame, {2, 2}, {0, 0}, false);
  // The first frame resets and clears, then writes each row as one run; the second row needs a new
  // position but no new colours.
  EXPECT_EQ(first, "\x1b[0m\x1b[2J\x1b[1;1H\x1b[38;2;255;255;85;48;2;0;0;170maa\x1b[2;1Haa\x1b[?25l");
  frame[3].glyph = U'\u0105';  // a-ogonek, as UTF-8
  // Index 3 in a frame two wide is row 2, column 2. The cursor is given as column, row from 0, so
  // {1, 0} becomes 1;2H. The colours are sent again although they did not change.
  EXPECT_EQ(painter.paint(frame, {2, 2}, {1, 0}, true),
            "\x1b[2;2H\x1b[38;2;255;255;85;48;2;0;0;170m\xC4\x85\x1b[1;2H\x1b[?25h");
  // With no cell changed and the cursor hidden, not even a position is sent.
  EXPECT_EQ(painter.paint(frame, {2, 2}, {1, 0}, false), "\x1b[?25l");
}

TEST(AnsiPainter, ColoursInTheDepthTheTerminalHas) {
  struct Case {
    const char *colorterm, *term;
    ColourDepth depth;
    const char* sequence;
  } cases[] = {
      {"truecolor", "xterm", ColourDepth::direct, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {"24bit", "xterm", ColourDepth::direct, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {nullptr, "xterm-256color", ColourDepth::cube256, "\x1b[38;5;227;48;5;19m"},
      {nullptr, "xterm", ColourDepth::basic16, "\x1b[93;44m"},
      {nullptr, "linux", ColourDepth::basic16, "\x1b[93;44m"},
      {nullptr, nullptr, ColourDepth::basic16, "\x1b[93;44m"},
  };
  for (const auto& c : cases) {
    // COLORTERM outranks TERM: xterm alone gives 16 colours, with truecolor it gives direct
    // colour.
    ColourDepth depth = tui::colourDepthOf(c.colorterm, c.term);
    EXPECT_EQ(depth, c.depth) << c.term;
    AnsiPainter painter(depth);
    std::string bytes = painter.paint({PaintCell{U'x', yellow, blue}}, {1, 1}, {0, 0}, false);
    EXPECT_NE(bytes.find(c.sequence), std::string::npos) << c.term;
  }
}

TEST(TerminalKeys, ComeAsTheBiosCodesOfTheirKeys) {
  struct Case {
    const char* bytes;
    // Scan code in the high byte, character in the low one: 'a' is 1E and 61.
    uint16_t bios;
  } cases[] = {
      // clang-format off
      {"a", 0x1E61},          {"\r", 0x1C0D},         {"\x1b[A", 0x48E0},     {"\x1b[1;5A", 0x8DE0},
      {"\x1b[1;5D", 0x73E0},  {"\x1b[2;5~", 0x92E0},  {"\x1b[3~", 0x53E0},    {"\x1b[23~", 0x8500},
      {"\x1bOP", 0x3B00},     {"\x03", 0x2E03},       {"\x1a", 0x2C1A},       {"\xC5\x82", 0x0092},
      // clang-format on
  };
  for (const auto& c : cases) {
    tui::KeyDecoder decoder;
    std::vector<tui::Event> events;
    decoder.feed(c.bytes, events);
    // Ends the input, so a sequence still held back would come out as events before the count.
    decoder.flushPending(events);
    // ASSERT, since events[0] is read next.
    ASSERT_EQ(events.size(), 1u) << c.bytes;
    EXPECT_EQ(runner::biosCodeOf(events[0].key), c.bios) << c.bytes;
  }
}

}  // namespace
}  // namespace runnertest
