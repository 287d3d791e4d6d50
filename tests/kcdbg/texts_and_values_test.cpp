// The debugger's pure pieces: values typed and shown, kc's diagnostics
// read for their place, the engine's reasons in Polish, a source's lines
// and the windows' places.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kcdbg/engine_text.h"
#include "kcdbg/layout.h"
#include "kcdbg/loaded_program.h"
#include "kcdbg/options.h"
#include "kcdbg/source_text.h"
#include "kcdbg/user_screen.h"
#include "kcdbg/value_text.h"
#include "runner/bios/video.h"
#include "runner/cpu/processor.h"

namespace {

// A value must fit the variable's size or nothing is returned. A negative folds to two's
// complement in that size, so -1 is $FFFF in two bytes and $FF in one, and one byte goes down to
// -128. Too many digits must be refused rather than wrapped: 9999999 cut to 16 bits would pass for
// 38527.
TEST(ParseValue, ReadsDecimalHexAndNegativeWithinTheVariablesSize) {
  struct Case {
    const char* text;
    uint16_t size;
    std::optional<uint16_t> value;
  };
  const Case cases[] = {
      {"0", 2, 0},
      {"65535", 2, 65535},
      {"65536", 2, std::nullopt},
      {"255", 1, 255},
      {"256", 1, std::nullopt},
      {"$FF", 1, 255},
      {"$1f", 2, 0x1F},
      {"$100", 1, std::nullopt},
      {"-1", 2, 0xFFFF},
      {"-1", 1, 0xFF},
      {"-128", 1, 0x80},
      {"-129", 1, std::nullopt},
      {"", 2, std::nullopt},
      {"$", 2, std::nullopt},
      {"12a", 2, std::nullopt},
      {"9999999", 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kcdbg::parseValue(c.text, c.size), c.value) << c.text << " size " << c.size;
}

TEST(VariableLine, ShowsKindAddressAndTheValueThreeWays) {
  // The third argument of variableLine is the width the name is padded to, the fourth puts the
  // star in front. The text variable is called with 2, so its column stands one place further
  // left.
  const runner::debug::Variable word{"%N", 0x121, 2}, byte{"&B", 0x123, 1}, text{"$T", 0x124, 4};
  // Bytes come low first: 0x41, 0x42 is the word $4241, 16961 in decimal, while the characters
  // keep memory order, 'AB'. Bytes without a printable form, such as 7 and 0 below, show as a dot.
  EXPECT_EQ(kcdbg::variableLine(word, {0x41, 0x42}, 3, false), " %N  slowo 0121  16961 $4241 'AB'");
  EXPECT_EQ(kcdbg::variableLine(byte, {0x07}, 3, true), "*&B  bajt  0123  7     $07   '.'");
  EXPECT_EQ(kcdbg::variableLine(text, {'A', 'l', 'a', 0}, 2, false), " $T tekst 0124  'Ala.'");
  // Writing back uses the same low-first order.
  EXPECT_EQ(kcdbg::bytesOfValue(0x1234, 2), (std::vector<uint8_t>{0x34, 0x12}));
}

TEST(ShownEngineText, SaysTheEnginesReasonsInPolishAndKeepsOthers) {
  EXPECT_EQ(kcdbg::shownEngineText("no code on line 5"), "Brak kodu w wierszu 5");
  EXPECT_EQ(kcdbg::shownEngineText("no variable or register %Q"), "Nie ma zmiennej ani rejestru %Q");
  EXPECT_EQ(kcdbg::shownEngineText("$T is no byte or word variable"), "$T: to nie bajt ani slowo");
  EXPECT_EQ(kcdbg::shownEngineText("something else"), "something else");
  // The second value is itself "%s" and has to come out as plain text, so a filled-in value is not
  // taken for another placeholder.
  EXPECT_EQ(kcdbg::withValues("od %s do %s", "1", "%s"), "od 1 do %s");
}

TEST(SourceLines, SplitAtLfAsKcCountsLines) {
  // CR goes only where LF follows it; the lone CR in "C\rD" stays and starts no line. The leading
  // tab becomes eight blanks. Empty text has no lines, not one empty line.
  EXPECT_EQ(kcdbg::splitSourceLines("A\r\nB\nC\rD\r\n\tE"), (std::vector<std::string>{"A", "B", "C\rD", "        E"}));
  EXPECT_EQ(kcdbg::splitSourceLines(""), std::vector<std::string>{});
}

// Options end at the source: what follows is the program's, dashes and all.
TEST(ParseOptions, TakesTheRootThenTheSourceAndTheProgramsArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* source;
    const char* root;
    std::vector<std::string> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"prog"}, "prog", "", {}, ""},
      {{"--root", "/r", "prog", "-x", "--root"}, "prog", "/r", {"-x", "--root"}, ""},
      {{"--root=/r", "--", "-prog"}, "-prog", "/r", {}, ""},
      {{"--root"}, "", "", {}, "--root needs a directory"},
      {{"--root=", "prog"}, "", "", {}, "--root needs a directory"},
      {{"--trace", "prog"}, "", "", {}, "unknown option --trace"},
      {{}, "", "", {}, "no source named"},
  };
  for (const Case& c : cases) {
    kcdbg::Options o;
    std::string error;
    // An empty error text in the table means that parsing must succeed.
    EXPECT_EQ(kcdbg::parseOptions(c.args, o, error), *c.error == 0);
    EXPECT_EQ(error, c.error);
    // After a refusal the options are not compared, so the empty fields of those rows claim
    // nothing.
    if (*c.error) continue;
    EXPECT_EQ(o.source, c.source);
    EXPECT_EQ(o.root, c.root);
    EXPECT_EQ(o.arguments, c.arguments);
  }
}

// The four windows tile the desktop exactly: each cell in one of them.
TEST(PlacesFor, TileTheDesktopAtEverySize) {
  for (tui::Point desktop : {tui::Point{80, 23}, tui::Point{132, 41}, tui::Point{200, 60}}) {
    const kcdbg::WindowPlaces p = kcdbg::placesFor(desktop);
    // Counts how many windows cover each desktop cell; a gap leaves 0 and an overlap gives 2, and
    // both lower the count of ones below.
    std::vector<int> cover(size_t(desktop.x) * desktop.y);
    for (const tui::Rect& r : {p.source, p.registers, p.variables, p.code})
      for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x) ++cover.at(size_t(y) * desktop.x + x);
    EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), desktop.x * desktop.y) << desktop.x << "x" << desktop.y;
    EXPECT_GE(p.registers.b.y - p.registers.a.y, 14);
    EXPECT_GE(p.variables.b.y - p.variables.a.y, 7);
  }
}

// A bus for a processor that needs one to be built: reads give all bits set, writes are dropped.
class SilentPorts : public runner::cpu::PortBus {
public:
  uint8_t in8(uint16_t) override { return 0xFF; }
  void out8(uint16_t, uint8_t) override {}
};

// A graphics cell is an upper half block: its top pixel in front, its
// bottom one behind, each in the nearest text colour.
TEST(UserScreenCells, ShowsAGraphicsCellsTwoPixelsInTextColours) {
  runner::cpu::Memory memory;
  SilentPorts ports;
  runner::cpu::Processor processor(memory, ports);
  runner::Cpu cpu(processor, memory);
  runner::Video video(cpu);
  // Mode 13h has 320 by 200 pixels, so a cell of an 80 by 25 screen covers 4 by 8 of them: rows 0
  // to 3 are its upper half and row 4 begins the lower.
  ASSERT_TRUE(video.setMode(0x13));
  video.putPixel(0, 0, 4);  // red, the upper half of cell 0,0 at 80x25
  video.putPixel(0, 4, 1);  // blue, its lower half
  const std::vector<tui::Cell> cells = kcdbg::userScreenCells(video, {80, 25});
  ASSERT_EQ(cells.size(), 80u * 25u);
  EXPECT_EQ(cells[0].ch, 0xDF);
  // The background colour is in the high four bits, the text colour in the low: blue 1 behind red
  // 4 is 0x14.
  EXPECT_EQ(cells[0].attr, 0x14);
  EXPECT_EQ(cells[1].attr, 0x00);
}

}  // namespace
