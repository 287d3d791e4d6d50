// The debugger on the screen: the menus and status line, a source window
// for each file, the registers, variables and code, and the commands that
// step and run the session's program.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kcdbg/program_host.h"
#include "kcdbg/session.h"
#include "tui/app/program.h"

namespace kcdbg {

class CodeView;
class RegistersView;
class SourceView;
class VariablesView;
template <class View>
class ViewWindow;
using CodeWindow = ViewWindow<CodeView>;
using RegistersWindow = ViewWindow<RegistersView>;
using SourceWindow = ViewWindow<SourceView>;
using VariablesWindow = ViewWindow<VariablesView>;

// What the debugger starts with, made before the terminal is taken.
struct StartUp {
  LoadedProgram program;
  std::string root;
  std::vector<std::string> arguments;
};

class DebuggerApp : public tui::Program {
public:
  DebuggerApp(std::unique_ptr<tui::Terminal> terminal, StartUp start);

  void handleEvent(tui::Event& event) override;
  void idle() override;
  void reportOutOfMemory() override;
  const Session& session() const { return session_; }

protected:
  tui::MenuBar* buildMenuBar(const tui::Rect& screen) override;
  tui::StatusLine* buildStatusLine(const tui::Rect& screen) override;

private:
  bool runCommand(uint16_t command);
  bool editCommand(uint16_t command);
  template <class W>
  W* inserted(W* window);
  void createWindows();
  void placeWindows();
  // Runs the engine's command on the program's host, the program's screen
  // shown at once for a run.
  void perform(const Session::Command& command, bool showScreen);
  void takeTerminalBack(bool screenShown);
  void giveScreenBack(bool resized, bool screenShown);
  void afterStop();
  void tellOfStop();
  void showCurrentSource();
  SourceView* cursorSource();
  void runToCursor();
  void toggleBreakpoint();
  void conditionalBreakpoint();
  void clearBreakpoints();
  void watchVariable();
  void editVariable();
  void showUserScreen();
  void showCompileError();
  void bringToFront(tui::Window* window);
  bool canRun();
  void say(const std::string& text, uint16_t kind);

  ProgramHost host_;
  Session session_;
  std::vector<SourceWindow*> sources_;
  RegistersWindow* registers_ = nullptr;
  VariablesWindow* variables_ = nullptr;
  CodeWindow* code_ = nullptr;
  tui::Point laidOutFor_;
};

}  // namespace kcdbg
