// The whole debugger on the in-memory terminal: stepping and breakpoints
// marked in the source, changed registers, editing and watching a
// variable, a program's keys and screen, Ctrl-C, a source in error, the
// windows at other sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kcdbg/commands.h"
#include "kcdbg/debugger_app.h"
#include "tests/compiler/support/compile_run.h"
#include "tests/support/screen_app_test.h"

namespace {

using Kind = runner::debug::DebugStop::Kind;

constexpr char breakpointMark = '\x07', currentMark = '\x10';

const std::vector<std::string> withCall{
    "ZMIENNA %N",        // 1
    "%N=1",              // 2
    "LICZ()",            // 3
    "AL=7",              // 4
    "KONIEC",            // 5
    "PROCEDURA LICZ()",  // 6
    "ZWIEKSZ %N",        // 7
    "KONIEC LICZ()",     // 8
};

class DebuggerAppTest : public ScreenAppTest<kcdbg::DebuggerApp> {
protected:
  void start(const std::vector<std::string>& lines, int width = 80, int height = 25) {
    writeFile("T.KCI", kctest::source(lines));
    startApp(width, height, kcdbg::StartUp{kcdbg::loadProgram("T.KCI"), dir, {}});
  }
  // A run reads the terminal for the program's keys: the time passing
  // holds what follows back until the run is over (or waits for a key).
  void runKey(uint16_t key) {
    term->pushKey(key);
    term->pushWait(1000);
  }
  void command(uint16_t c) { term->pushEvent(tui::Event::command(c)); }
  const kcdbg::Session& session() const { return app->session(); }
  uint32_t stoppedLine() const { return session().stop().statement ? session().stop().statement->line : 0; }
  // A source line's row on the screen: under the menu bar and the frame.
  std::string sourceRow(uint32_t line) const { return term->rowText(static_cast<int>(line) + 1); }
};

TEST_F(DebuggerAppTest, StepsIntoAndOverAndStopsAtABreakpoint) {
  start(withCall);
  std::vector<uint32_t> lines;
  auto note = [&] { then([&] { lines.push_back(stoppedLine()); }); };
  note();
  term->pushKey(tui::kbF7), note();
  term->pushKey(tui::kbF7), note();
  term->pushKey(tui::kbCtrlF2), note();
  term->pushKeys({tui::kbF7, tui::kbF8}), note();
  term->pushKeys({tui::kbCtrlF2, tui::kbDown, tui::kbDown, tui::kbF2});
  runKey(tui::kbF9);
  then([&] {
    EXPECT_EQ(session().stop().kind, Kind::breakpoint);
    EXPECT_EQ(stoppedLine(), 4u);
    EXPECT_EQ(sourceRow(4).substr(1, 2), (std::string{breakpointMark, currentMark})) << sourceRow(4);
    EXPECT_TRUE(term->contains("Pulapka"));
  });
  runKey(tui::kbF9);
  then([&] { EXPECT_TRUE(term->contains("wyjscia 7")) << term->screenText(); });
  app->run();
  EXPECT_EQ(lines, (std::vector<uint32_t>{2, 3, 7, 2, 4}));
}

// The dialog's condition and hit count decide which pass of the loop
// stops; a condition that is none is refused with the reason.
TEST_F(DebuggerAppTest, StopsAtABreakpointWithAConditionOrAHitCount) {
  start({"ZMIENNA %N", ":P", "ZWIEKSZ %N", "POROWNAJ %N, 9", "<SKOK :P", "KONIEC"});
  std::vector<uint8_t> stoppedWith;
  // The cursor from the program's line 3 to line 4; the dialog's fields
  // emptied and typed anew.
  auto setOnLine4 = [&](const char* condition, const char* hits) {
    term->pushKey(tui::kbDown);
    command(kcdbg::cmConditionalBreakpoint);
    for (int field = 0; field < 2; ++field) {
      term->pushKey(tui::kbEnd);
      for (int i = 0; i < 8; ++i) term->pushKey(tui::kbBack);
      term->pushText(field == 0 ? condition : hits);
      term->pushKey(tui::kbTab);
    }
    term->pushKey(tui::kbEnter);
  };
  auto noteN = [&] {
    then([&] {
      EXPECT_EQ(session().stop().kind, Kind::breakpoint);
      stoppedWith.push_back(session().debugger().bytesOf(*session().program().table.variable("%N"))[0]);
    });
  };
  setOnLine4("%N=3", "");
  runKey(tui::kbF9), noteN();
  term->pushKey(tui::kbCtrlF2);
  setOnLine4("", "2");
  runKey(tui::kbF9), noteN();
  term->pushKey(tui::kbCtrlF2);
  setOnLine4("%Q<1", "");
  then([&] { EXPECT_TRUE(term->contains("Nie ma zmiennej ani rejestru %Q")) << term->screenText(); });
  app->run();
  EXPECT_EQ(stoppedWith, (std::vector<uint8_t>{3, 2}));
}

TEST_F(DebuggerAppTest, ShowsTheRegistersAStepChangedInAnotherColour) {
  start(withCall);
  term->pushKey(tui::kbF7);  // %N=1 loads AX
  then([&] {
    const tui::Point ax = term->find("AX 0001"), bx = term->find("BX 0000");
    ASSERT_GE(ax.x, 0) << term->screenText();
    EXPECT_NE(term->attrAt(ax.x + 3, ax.y), term->attrAt(bx.x + 3, bx.y));
    EXPECT_EQ(term->attrAt(ax.x, ax.y), term->attrAt(bx.x, bx.y));
  });
  app->run();
}

TEST_F(DebuggerAppTest, EditsAVariableAndStopsWhenTheProgramChangesIt) {
  start(withCall);
  command(kcdbg::cmShowVariables);
  term->pushKey(tui::kbEnter);
  then([&] { EXPECT_TRUE(term->contains("Wartosc %N")) << term->screenText(); });
  term->pushKey(tui::kbBack);
  term->pushText("$2A");
  term->pushKey(tui::kbEnter);
  then([&] {
    const auto& n = *session().program().table.variable("%N");
    EXPECT_EQ(app->session().debugger().bytesOf(n), (std::vector<uint8_t>{0x2A, 0}));
    EXPECT_TRUE(term->contains("%N slowo 0") && term->contains("42    $002A")) << term->screenText();
  });
  term->pushKeys({tui::kbEnter, tui::kbBack});
  term->pushText("70000");
  term->pushKey(tui::kbEnter);
  then([&] { EXPECT_TRUE(term->contains("Zla wartosc: 70000")) << term->screenText(); });
  term->pushKeys({tui::kbEnter, tui::kbSpace});
  runKey(tui::kbF9);
  then([&] {
    EXPECT_EQ(session().stop().kind, Kind::dataBreakpoint);
    EXPECT_TRUE(term->contains("%N 002Ah -> 0001h")) << term->screenText();
  });
  app->run();
}

TEST_F(DebuggerAppTest, GivesTypedKeysToTheProgramAndShowsItsScreen) {
  start({"ZMIENNA $I", "PISZ Imie? ", "CZYTAJ $I", "PISZ $I", "KONIEC"});
  runKey(tui::kbF9);
  then([&] { EXPECT_EQ(term->rowText(0).substr(0, 6), "Imie? "); });
  term->pushText("Ala");
  runKey(tui::kbEnter);
  then([&] {
    EXPECT_EQ(session().stop().kind, Kind::ended);
    EXPECT_TRUE(term->contains("'Ala")) << term->screenText();
  });
  term->pushKeys({tui::kbEnter, tui::kbAltF5});
  // The line read ends at its CR, back in column 0, where PISZ writes the name again.
  then([&] { EXPECT_EQ(term->rowText(0).substr(0, 9), "Ala ? Ala"); });
  term->pushKey('x');
  then([&] { EXPECT_TRUE(term->contains("F7 Krok")); });
  app->run();
}

// Mode 13h in half blocks: a cell's top pixel in front, its bottom one behind.
TEST_F(DebuggerAppTest, ShowsAGraphicsScreenInHalfBlocks) {
  start({"TRYB 19", "PUNKT 0, 0, 4", "PUNKT 316, 196, 14", "KLAWISZ", "KONIEC"});
  runKey(tui::kbF9);
  then([&] {
    EXPECT_EQ(term->cellAt(0, 0).ch, 0xDF);
    EXPECT_EQ(term->attrAt(0, 0), 0x04);    // red on black
    EXPECT_EQ(term->attrAt(79, 24), 0xE0);  // black on yellow
  });
  app->run();
}

TEST_F(DebuggerAppTest, CtrlCBreaksIntoAnEndlessLoop) {
  start({"ZMIENNA %N", ":P", "ZWIEKSZ %N", "SKOK :P"});
  term->pushKeys({tui::kbF9, tui::kbCtrlC});
  then([&] {
    EXPECT_EQ(session().stop().kind, Kind::stepDone);
    EXPECT_TRUE(session().broken());
    EXPECT_TRUE(stoppedLine() == 3 || stoppedLine() == 4) << stoppedLine();
    EXPECT_TRUE(term->contains("Przerwano"));
  });
  app->run();
}

// Broken while it waits for a key, the program asks for it again on the next run.
TEST_F(DebuggerAppTest, CtrlCBreaksAWaitForAKey) {
  start({"KLAWISZ", "KONIEC"});
  runKey(tui::kbF9);
  term->pushKey(tui::kbCtrlC);
  then([&] {
    EXPECT_EQ(session().stop().kind, Kind::waitingForKey);
    EXPECT_TRUE(term->contains("Przerwano"));
  });
  runKey(tui::kbF9);
  runKey('x');  // the script's end would be a hang-up, which breaks too
  then([&] { EXPECT_EQ(session().stop().kind, Kind::ended); });
  app->run();
}

// A Ctrl-C for the program itself waits in its keys; the one typed breaks.
TEST_F(DebuggerAppTest, ACtrlCSentFromTheMenuReachesTheProgram) {
  start({"KLAWISZ", "KONIEC"});
  command(kcdbg::cmSendCtrlC);
  runKey(tui::kbF9);
  then([&] { EXPECT_EQ(session().stop().kind, Kind::ended) << session().stop().message; });
  app->run();
}

TEST_F(DebuggerAppTest, OpensASourceInErrorOnItsLineWithKcsMessage) {
  start({"ZMIENNA %N", "%N=1", "BLEDNE 3", "KONIEC"});
  then([&] {
    EXPECT_TRUE(term->contains("Nieznana komenda \"BLEDNE\"")) << term->screenText();
    EXPECT_EQ(sourceRow(3)[2], currentMark);
  });
  term->pushKeys({tui::kbEnter, tui::kbF9});
  then([&] { EXPECT_TRUE(term->contains("nie skompilowal")) << term->screenText(); });
  app->run();
}

// kc refuses a directory as its source; the window has no lines to read.
TEST_F(DebuggerAppTest, ASourceThatIsADirectoryOpensOnKcsError) {
  std::filesystem::create_directory("D.KCI");
  startApp(80, 25, kcdbg::StartUp{kcdbg::loadProgram("D.KCI"), dir, {}});
  then([&] { EXPECT_TRUE(term->contains("Nie moge odczytac pliku D.KCI")) << term->screenText(); });
  term->pushKeys({tui::kbEnter, tui::kbF7});
  then([&] { EXPECT_TRUE(term->contains("nie skompilowal")) << term->screenText(); });
  app->run();
}

// An empty source is a program that ends at once: it still has its window.
TEST_F(DebuggerAppTest, AnEmptySourceHasItsWindowAndEnds) {
  start({});
  then([&] { EXPECT_TRUE(term->contains("T.KCI")) << term->screenText(); });
  runKey(tui::kbF9);
  then([&] { EXPECT_TRUE(term->contains("zakonczyl")) << term->screenText(); });
  app->run();
}

TEST_F(DebuggerAppTest, StepsIntoAnIncludeFileInItsOwnWindow) {
  writeFile("INC.KCI", kctest::source({"PROCEDURA LINIA()", "AL=9", "KONIEC LINIA()"}));
  start({"LINIA()", "KONIEC", "#WSTAW INC.KCI"});
  term->pushKey(tui::kbF7);
  then([&] {
    EXPECT_EQ(session().stop().statement->file, 1);
    EXPECT_NE(term->rowText(1).find("INC.KCI"), std::string::npos) << term->rowText(1);
    EXPECT_EQ(sourceRow(2)[2], currentMark) << sourceRow(2);
  });
  app->run();
}

TEST_F(DebuggerAppTest, LaysTheWindowsOutAgainWhenTheTerminalGrows) {
  start(withCall);
  then([&] { EXPECT_EQ(term->find("Rejestry").y, 1); });
  term->pushResize(132, 43);
  term->pushKey(tui::kbF7);
  then([&] {
    EXPECT_GT(term->find("Rejestry").x, 112) << term->screenText();
    EXPECT_GT(term->find(" Kod ").y, 20);
    EXPECT_TRUE(term->contains("F7 Krok"));
  });
  app->run();
}

}  // namespace
