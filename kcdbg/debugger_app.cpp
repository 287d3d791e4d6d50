/*
 * Ties the debugging session, the host that lends the terminal to the debugged program, and the
 * windows together. A command event goes to runCommand or editCommand; those that run the program
 * pass through perform, which lends the terminal out, runs, takes it back and then refreshes the
 * windows from the session's new stop. The window pointers can be null when memory ran low, so
 * they are tested before use.
 */
#include "kcdbg/debugger_app.h"

#include "kcdbg/ask_dialog.h"
#include "kcdbg/code_window.h"
#include "kcdbg/commands.h"
#include "kcdbg/engine_text.h"
#include "kcdbg/layout.h"
#include "kcdbg/menus.h"
#include "kcdbg/registers_window.h"
#include "kcdbg/source_window.h"
#include "kcdbg/texts.h"
#include "kcdbg/value_text.h"
#include "kcdbg/variables_window.h"
#include "runner/debug/condition.h"
#include "tui/controls/polish_words.h"

namespace kcdbg {

namespace {

using namespace tui;
using runner::debug::Debugger;
using runner::debug::DebugStop;
using Kind = DebugStop::Kind;

// An empty text means 0. Nine digits at most, 999999999, fit in 32 bits and keep stoul from
// throwing; "12a" and "-1" are refused because of the byte that is no digit.
std::optional<uint32_t> hitCountOf(const std::string& text) {
  if (text.empty()) return 0;
  if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return static_cast<uint32_t>(std::stoul(text));
}

}  // namespace

DebuggerApp::DebuggerApp(std::unique_ptr<Terminal> terminal, StartUp start)
    : Program(std::move(terminal)),
      host_(this->terminal()),
      session_(std::move(start.program), host_.host(), std::move(start.root), std::move(start.arguments)) {
  // The words are set before init and before any message box can open.
  messageBoxTexts() = polish::messageBoxWords();
  init();
  // The windows must exist before afterStop, which fills them and brings the current source
  // forward.
  createWindows();
  afterStop();
  // Posted as an event rather than shown here, so the box opens once events are being handled.
  if (session_.program().error) putEvent(Event::command(cmCompileError));
}

MenuBar* DebuggerApp::buildMenuBar(const Rect& screen) {
  return new MenuBar(Rect(screen.a.x, screen.a.y, screen.b.x, screen.a.y + 1), menuBarMenus());
}

StatusLine* DebuggerApp::buildStatusLine(const Rect& screen) {
  return new StatusLine(Rect(screen.a.x, screen.b.y - 1, screen.b.x, screen.b.y), statusLineDefs());
}

void DebuggerApp::reportOutOfMemory() { messageBox(polish::outOfMemory, mfError | mfOKButton); }

// The window on the desktop, or null when low memory refused it.
template <class W>
W* DebuggerApp::inserted(W* window) {
  return static_cast<W*>(insertWindow(window));
}

// One source window per file, stacked; the main source's in front.
void DebuggerApp::createWindows() {
  const WindowPlaces places = placesFor(desktop()->size());
  code_ = inserted(makeCodeWindow(places.code, session_));
  variables_ = inserted(makeVariablesWindow(places.variables, session_));
  registers_ = inserted(makeRegistersWindow(places.registers, session_));
  const auto& files = session_.program().table.files;
  // Goes from the last file to the first, so the main source is inserted last and ends in front.
  // Each window is put at the beginning of the list, which leaves sources_[i] holding file i:
  // three files are inserted as 2, 1, 0 and listed as 0, 1, 2. A refused window stays in the list
  // as null and keeps its place.
  for (size_t i = files.size(); i-- > 0;)
    sources_.insert(sources_.begin(), inserted(makeSourceWindow(places.source, session_, static_cast<uint16_t>(i),
                                                                static_cast<int>(i + 1))));
  // Remembered for idle, which compares it with the desktop's size to notice a resize.
  laidOutFor_ = desktop()->size();
}

void DebuggerApp::placeWindows() {
  const WindowPlaces places = placesFor(desktop()->size());
  for (SourceWindow* w : sources_)
    if (w) w->locate(places.source);
  if (registers_) registers_->locate(places.registers);
  if (variables_) variables_->locate(places.variables);
  if (code_) code_->locate(places.code);
  laidOutFor_ = desktop()->size();
}

// A resized terminal lays the windows out anew.
void DebuggerApp::idle() {
  if (desktop() && desktop()->size() != laidOutFor_) placeWindows();
  Program::idle();
}

void DebuggerApp::handleEvent(Event& event) {
  // The framework sees the event first; only what is still a command afterwards is looked up here,
  // and it is cleared once one of the two switches has taken it.
  Program::handleEvent(event);
  if (event.what != evCommand) return;
  if (runCommand(event.message.command) || editCommand(event.message.command)) clearEvent(event);
}

// The commands that run the program or stand it somewhere.
bool DebuggerApp::runCommand(uint16_t command) {
  switch (command) {
  // The steps pass false and leave the windows up; cmRun and cmRunToCursor pass true to show the
  // program's screen while it runs.
  case cmStepInto: perform([](Debugger& d) { return d.stepInto(); }, false); break;
  case cmStepOver: perform([](Debugger& d) { return d.stepOver(); }, false); break;
  case cmStepInstruction: perform([](Debugger& d) { return d.stepInstruction(); }, false); break;
  case cmRun: perform([](Debugger& d) { return d.run(); }, true); break;
  case cmRunToCursor: runToCursor(); break;
  case cmRestart:
    // Does not go through perform, which only repeats the closing message for a program that has
    // ended; this way an ended program can be started again.
    if (!canRun()) break;
    session_.restart();
    afterStop();
    break;
  // Only queued in the host; no run starts here.
  case cmSendCtrlC: host_.queueCtrlC(); break;
  case cmUserScreen: showUserScreen(); break;
  default: return false;
  }
  return true;
}

// The commands on breakpoints, variables and windows.
bool DebuggerApp::editCommand(uint16_t command) {
  switch (command) {
  case cmToggleBreakpoint: toggleBreakpoint(); break;
  case cmConditionalBreakpoint: conditionalBreakpoint(); break;
  case cmClearBreakpoints: clearBreakpoints(); break;
  case cmWatchVariable: watchVariable(); break;
  case cmEditVariable: editVariable(); break;
  case cmShowSource: showCurrentSource(); break;
  case cmShowRegisters: bringToFront(registers_); break;
  case cmShowVariables: bringToFront(variables_); break;
  case cmShowCode: bringToFront(code_); break;
  case cmCompileError: showCompileError(); break;
  case cmAbout: say(std::string(texts::about), mfInformation); break;
  default: return false;
  }
  return true;
}

// Also tells the user why not, so callers just return on false.
bool DebuggerApp::canRun() {
  if (session_.runnable()) return true;
  say(std::string(texts::notCompiled), mfError);
  return false;
}

void DebuggerApp::say(const std::string& text, uint16_t kind) { messageBox(text, kind | mfOKButton); }

void DebuggerApp::perform(const Session::Command& command, bool showScreen) {
  if (!canRun()) return;
  // An ended program is not run again; its exit code is shown once more.
  if (session_.debugger().ended()) {
    tellOfStop();
    return;
  }
  // The callback lets the host ask the debugger to stop while the command is still running.
  host_.beginCommand(session_.debugger().video(), showScreen, [this] { session_.debugger().requestStop(); });
  session_.perform(command);
  // Passed on to the session before the stop is shown, so the windows and the message already
  // reflect it.
  if (host_.broken()) session_.markBroken();
  // endCommand returns whether the program's screen was shown, which decides if the windows need
  // redrawing.
  takeTerminalBack(host_.endCommand());
  // The windows are refreshed first, so the message box opens over the new stop and not the old
  // one.
  afterStop();
  tellOfStop();
  if (const std::string notice = host_.takeNotice(); !notice.empty()) say(notice, mfWarning);
}

// The events read during the run that were not the program's go to the windows.
void DebuggerApp::takeTerminalBack(bool screenShown) {
  // However many resize events came in, one new layout at the end answers them all; the other
  // events are put back in the order they were read.
  bool resized = false;
  for (const Event& e : host_.takeOtherEvents()) {
    if (e.what == evResize)
      resized = true;
    else
      putEvent(e);
  }
  giveScreenBack(resized, screenShown);
}

// The program's screen gives way to the windows again; a terminal resized
// meanwhile is taken anew at its size.
void DebuggerApp::giveScreenBack(bool resized, bool screenShown) {
  // When neither happened the windows were never covered, and nothing is redrawn.
  if (resized) {
    suspend();
    resume();
  } else if (screenShown) {
    redrawAll();
  }
}

// Every window shows the new stop; the source it stands in comes to the front.
void DebuggerApp::afterStop() {
  // The code view draws from its own list of lines, so the list is refilled before drawing.
  if (code_) code_->view()->update();
  for (Window* w : std::initializer_list<Window*>{registers_, variables_, code_})
    if (w) w->drawView();
  for (SourceWindow* w : sources_)
    if (w) w->drawView();
  showCurrentSource();
}

// Only the stops that say more than where the program stands.
void DebuggerApp::tellOfStop() {
  const DebugStop& stop = session_.stop();
  // A plain step or breakpoint falls to the default and opens no box, as the windows already show
  // the place.
  switch (stop.kind) {
  case Kind::ended: say(withValue(texts::ended, std::to_string(stop.exitCode)), mfInformation); break;
  case Kind::fault: say(withValue(texts::fault, stop.message), mfError); break;
  case Kind::dataBreakpoint: say(withValue(texts::dataChanged, stop.message), mfInformation); break;
  case Kind::refused: say(shownEngineText(stop.message), mfError); break;
  default: break;
  }
}

// The source window of the line the program stands at (or the error's)
// in front, its cursor on that line.
void DebuggerApp::showCurrentSource() {
  for (SourceWindow* w : sources_) {
    if (!w) continue;
    if (auto line = w->view()->currentLine()) {
      bringToFront(w);
      w->view()->moveCursorTo(static_cast<int>(*line) - 1);
      return;
    }
  }
}

void DebuggerApp::bringToFront(Window* window) {
  if (window && desktop()->activeWindow() != window) desktop()->selectWindow(window);
}

// The source window in front of the others: where F2 and F4 act.
SourceView* DebuggerApp::cursorSource() {
  // Windows of other kinds are passed over, so the breakpoint commands still find a source while
  // the registers window, say, is active.
  for (Window* w : desktop()->windows())
    if (auto* source = dynamic_cast<SourceWindow*>(w)) return source->view();
  return nullptr;
}

void DebuggerApp::runToCursor() {
  SourceView* source = cursorSource();
  if (!source) return say(std::string(texts::noSourceHere), mfError);
  // File and line are read now and captured by value, so the command does not depend on the view
  // during the run.
  const uint16_t file = source->file();
  const uint32_t line = source->cursorLineNumber();
  perform([=](Debugger& d) { return d.runToLine(file, line); }, true);
}

void DebuggerApp::toggleBreakpoint() {
  SourceView* source = cursorSource();
  if (!source || !canRun()) return;
  // Returns the reason for a refusal, or an empty text when it worked.
  const std::string why = session_.toggleBreakpoint(source->file(), source->cursorLineNumber());
  if (!why.empty()) say(shownEngineText(why), mfError);
  source->drawView();
}

void DebuggerApp::conditionalBreakpoint() {
  SourceView* source = cursorSource();
  if (!source || !canRun()) return;
  Breakpoint b{source->file(), source->cursorLineNumber(), "", 0};
  // A copy of the old breakpoint, so the session's own one stays unchanged until setBreakpoint,
  // even if the dialog is cancelled.
  if (const Breakpoint* old = session_.breakpointAt(b.file, b.line)) b = *old;
  // A hit count of 0 is shown as an empty line, which hitCountOf reads back as 0.
  std::vector<AskedField> fields{{std::string(texts::conditionLabel), b.condition},
                                 {std::string(texts::hitCountLabel), b.hitCount ? std::to_string(b.hitCount) : ""}};
  if (!askFields(withValue(texts::breakpointTitle, std::to_string(b.line)), fields)) return;
  const auto hits = hitCountOf(fields[1].value);
  // Checked before anything is stored, so a bad count leaves the breakpoint as it was.
  if (!hits) return say(withValue(texts::badHitCount, fields[1].value), mfError);
  b.condition = fields[0].value;
  b.hitCount = *hits;
  const std::string why = session_.setBreakpoint(b);
  if (!why.empty()) say(shownEngineText(why), mfError);
  source->drawView();
}

void DebuggerApp::clearBreakpoints() {
  // Copied because each toggle removes an entry from the session's list, which must not change
  // under the loop.
  const std::vector<Breakpoint> all = session_.breakpoints();
  for (const Breakpoint& b : all) session_.toggleBreakpoint(b.file, b.line);
  for (SourceWindow* w : sources_)
    if (w) w->drawView();
}

// From the variables window the one at its cursor; elsewhere the name is asked.
void DebuggerApp::watchVariable() {
  if (!canRun() || !variables_) return;
  const runner::debug::Variable* chosen = variables_->view()->chosenVariable();
  if (!chosen) return say(std::string(texts::noVariable), mfInformation);
  // The chosen name is needed even when the user is asked, as it is the text the dialog starts
  // with.
  std::string name = chosen->name;
  if (desktop()->activeWindow() != variables_) {
    std::vector<AskedField> fields{{std::string(texts::watchLabel), name}};
    if (!askFields(std::string(texts::watchTitle), fields)) return;
    name = fields[0].value;
  }
  // The same command adds and removes a watch.
  const std::string why = session_.toggleWatch(name);
  if (!why.empty()) say(shownEngineText(why), mfError);
  variables_->drawView();
}

// A byte or word takes a number; a longer variable the bytes of a text from its start.
void DebuggerApp::editVariable() {
  if (!canRun() || !variables_) return;
  const runner::debug::Variable* v = variables_->view()->chosenVariable();
  if (!v) return say(std::string(texts::noVariable), mfInformation);
  Debugger& d = session_.debugger();
  const std::vector<uint8_t> bytes = d.bytesOf(*v);
  // The size alone decides, both for the text shown and for how the answer is read.
  const bool number = v->size == 1 || v->size == 2;
  std::string shown =
      number ? std::to_string(runner::debug::valueOf(d.cpu(), *v)) : std::string(bytes.begin(), bytes.end());
  std::vector<AskedField> fields{{withValue(number ? texts::valueLabel : texts::textValueLabel, v->name), shown}};
  if (!askFields(std::string(texts::valueTitle), fields)) return;
  if (!number) {
    // The typed characters are written as they are, with no parsing.
    d.writeBytes(*v, std::vector<uint8_t>(fields[0].value.begin(), fields[0].value.end()));
  } else if (auto value = parseValue(fields[0].value, v->size)) {
    // The number is turned back into as many bytes as the variable has.
    d.writeBytes(*v, bytesOfValue(*value, v->size));
  } else {
    // Names the largest value that fits, 255 for a byte and 65535 for a word; nothing is written
    // and the window is not redrawn.
    return say(withValues(texts::badValue, fields[0].value, v->size == 1 ? "255" : "65535"), mfError);
  }
  variables_->drawView();
}

// The program's screen until a key or a click.
void DebuggerApp::showUserScreen() {
  if (!canRun()) return;
  host_.showScreen(session_.debugger().video());
  bool resized = false;
  // Closed input ends the wait too, or the loop would never get its key.
  for (Event e; !terminal().inputClosed();) {
    if (!terminal().nextEvent(e, -1)) continue;
    if (e.what == evResize) {
      // The program's screen is drawn again at once, and the windows are laid out anew after the
      // loop.
      resized = true;
      host_.showScreen(session_.debugger().video());
    }
    // The kinds of event are bits, so one mask tests for both.
    if (e.what & (evKeyDown | evMouseDown)) break;
  }
  host_.endCommand();
  // The screen was certainly shown here, so true is passed and the result of endCommand is not
  // needed.
  giveScreenBack(resized, true);
}

void DebuggerApp::showCompileError() {
  // Does nothing when the program compiled.
  if (const auto& error = session_.program().error) say(error->message, mfError);
}

}  // namespace kcdbg
