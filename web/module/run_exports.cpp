// A program run in the page, on the stepping engine so that it can stop at
// statements. One run per instance: the page makes an instance for each,
// so a compile that ends its own instance never takes a run with it.
// Every call returns within about the milliseconds it is given.
#include <charconv>
#include <memory>

#include "common/split_text.h"
#include "compiler/program_map.h"
#include "kcdbg/program_table_of_map.h"
#include "runner/bios/video.h"
#include "runner/debug/condition.h"
#include "runner/debug/debugger.h"
#include "runner/web/web_host.h"
#include "web/module/exports.h"
#include "web/module/reply.h"
#include "web/module/text.h"

using namespace kolcan::web;
using runner::debug::DebugStop;

namespace {

constexpr uint32_t stepMilliseconds = 1000;  // a step over a long loop gives the page back after this

struct WebRun {
  runner::web::WebHost host;
  runner::debug::ProgramTable table;  // the engine's own copy, for the files' and variables' names
  std::unique_ptr<runner::debug::Debugger> debugger;
  bool stopped = false;
  std::vector<uint16_t> lastPage;  // the text page the page was last sent
};

WebRun* run = nullptr;

uint32_t numberOf(const std::string& text) {
  uint32_t n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// The page's table of the program, one row a line: "S file line begin end"
// per statement and "V address size name" per variable, fields by TAB.
runner::debug::ProgramTable tableOf(std::string_view text) {
  kc::ProgramMap map;
  for (const std::string& line : common::splitAt(text, '\n')) {
    const std::vector<std::string> f = common::splitAt(line, '\t');
    if (f[0] == "S" && f.size() == 5) {
      kc::MapStatement s;
      s.place = {f[1], numberOf(f[2]), 0};
      s.codeBegin = static_cast<uint16_t>(numberOf(f[3]));
      s.codeEnd = static_cast<uint16_t>(numberOf(f[4]));
      map.statements.push_back(std::move(s));
    } else if (f[0] == "V" && f.size() == 4) {
      kc::MapSymbol v;
      v.kind = kc::SymbolKind::Variable;
      v.address = static_cast<uint16_t>(numberOf(f[1]));
      v.size = static_cast<uint16_t>(numberOf(f[2]));
      v.name = f[3];
      map.symbols.push_back(std::move(v));
    }
  }
  return kcdbg::programTableOf(map);
}

const char* kindName(DebugStop::Kind kind) {
  switch (kind) {
  case DebugStop::Kind::ended: return "ended";
  case DebugStop::Kind::waitingForKey: return "waitingForKey";
  case DebugStop::Kind::fault: return "fault";
  default: return "paused";
  }
}

const uint8_t* answerJson(const Json& json) {
  Reply& reply = newReply();
  reply.addPart(json.text());
  return reply.finish();
}

// The state after a command; cutShort: the page's time ran out first, so
// the run goes on at the next call.
const uint8_t* answerState(const DebugStop& stop, bool cutShort) {
  Json json;
  const char* kind = run->stopped ? "stopped" : cutShort ? "running" : kindName(stop.kind);
  json.raw("{").key("kind", true).string(kind).key("exitCode").number(stop.exitCode);
  json.key("message").string(stop.message).key("file");
  if (stop.statement) {
    json.string(run->table.files[stop.statement->file]).key("line").number(stop.statement->line);
  } else {
    json.raw("null").key("line").raw("null");
  }
  return answerJson(json.raw("}"));
}

// Runs command with the page's time limit on it. A run (paced) waits out
// what the program's own waits still owe first; a step does not.
template <typename Command>
const uint8_t* timed(uint32_t milliseconds, bool paced, Command command) {
  if (!run) return nullptr;
  if (run->stopped || run->debugger->ended()) return answerState(run->debugger->lastStop(), false);
  bool cutShort = false;
  runner::web::WebClock& clock = run->host.clock();
  const bool mayRun = clock.beginCommand(uint64_t{milliseconds} * 1000, [&] {
    cutShort = true;
    run->debugger->requestStop();
  });
  if (paced && !mayRun) {
    clock.endCommand();
    return answerState(run->debugger->lastStop(), true);
  }
  const DebugStop stop = command(*run->debugger);
  clock.endCommand();
  return answerState(stop, cutShort && stop.kind == DebugStop::Kind::stepDone);
}

uint16_t fileIndex(std::string_view file) {
  const auto& files = run->table.files;
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i] == file) return static_cast<uint16_t>(i);
  return 0xFFFF;
}

}  // namespace

// args: the command tail's words, separated by TAB.
KOLCAN_EXPORT(kolcan_run_start)
void kolcanRunStart(const uint8_t* com, uint32_t comSize, const uint8_t* table, uint32_t tableSize, const uint8_t* args,
                    uint32_t argsSize) {
  delete run;
  run = new WebRun;
  runner::RunOptions options;
  if (argsSize) options.arguments = common::splitAt(bytesAt(args, argsSize), '\t');
  const std::string_view program = bytesAt(com, comSize);
  run->table = tableOf(bytesAt(table, tableSize));
  run->debugger = std::make_unique<runner::debug::Debugger>(
      run->host.host(), "/", options, std::vector<uint8_t>(program.begin(), program.end()), run->table);
}

KOLCAN_EXPORT(kolcan_run_go) const uint8_t* kolcanRunGo(uint32_t milliseconds) {
  return timed(milliseconds, true, [](runner::debug::Debugger& d) { return d.run(); });
}

// kind: 0 into, 1 over, 2 one instruction.
KOLCAN_EXPORT(kolcan_run_step) const uint8_t* kolcanRunStep(uint32_t kind) {
  return timed(stepMilliseconds, false, [kind](runner::debug::Debugger& d) {
    return kind == 0 ? d.stepInto() : kind == 1 ? d.stepOver() : d.stepInstruction();
  });
}

KOLCAN_EXPORT(kolcan_run_to_line) const uint8_t* kolcanRunToLine(const uint8_t* file, uint32_t size, uint32_t line) {
  const uint16_t index = fileIndex(bytesAt(file, size));
  return timed(stepMilliseconds, false, [&](runner::debug::Debugger& d) { return d.runToLine(index, line); });
}

// The reply: why the breakpoint could not be set, empty when it was.
KOLCAN_EXPORT(kolcan_run_breakpoint)
const uint8_t* kolcanRunBreakpoint(const uint8_t* file, uint32_t size, uint32_t line, uint32_t on) {
  if (!run) return nullptr;
  const uint16_t index = fileIndex(bytesAt(file, size));
  std::string why;
  if (!on)
    run->debugger->clearBreakpoint(index, line);
  else if (index == 0xFFFF)
    why = "no code in " + std::string(bytesAt(file, size));
  else
    why = run->debugger->setBreakpoint(index, line);
  Reply& reply = newReply();
  reply.addPart(why);
  return reply.finish();
}

KOLCAN_EXPORT(kolcan_run_key) void kolcanRunKey(uint32_t code) {
  if (run) run->host.queueKey(static_cast<uint16_t>(code));
}

KOLCAN_EXPORT(kolcan_run_mouse) void kolcanRunMouse(uint32_t x, uint32_t y, uint32_t buttons) {
  if (run) run->host.moveMouse(static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(buttons));
}

KOLCAN_EXPORT(kolcan_run_stop) void kolcanRunStop() {
  if (run) run->stopped = true;
}

KOLCAN_EXPORT(kolcan_run_free) void kolcanRunFree() {
  delete run;
  run = nullptr;
}

// The reply: mode, cursor row, cursor column, cursor shown; then the
// characters and the attributes of the 80x25 text page, left out
// while the page is as last sent (the page draws every frame of a run).
KOLCAN_EXPORT(kolcan_run_screen) const uint8_t* kolcanRunScreen() {
  if (!run) return nullptr;
  const runner::Video& video = run->debugger->video();
  std::vector<uint16_t> page = video.textPage();
  const char head[] = {static_cast<char>(video.mode()), static_cast<char>(video.cursorRow()),
                       static_cast<char>(video.cursorColumn()), static_cast<char>(video.cursorShown())};
  Reply& reply = newReply();
  reply.addPart({head, sizeof head});
  if (page != run->lastPage) {
    std::string chars(page.size(), '\0'), attrs(page.size(), '\0');
    for (size_t i = 0; i < page.size(); ++i) {
      chars[i] = static_cast<char>(page[i] & 0xFF);
      attrs[i] = static_cast<char>(page[i] >> 8);
    }
    reply.addPart(chars);
    reply.addPart(attrs);
    run->lastPage = std::move(page);
  }
  return reply.finish();
}

KOLCAN_EXPORT(kolcan_run_registers) const uint8_t* kolcanRunRegisters() {
  if (!run) return nullptr;
  const runner::Registers r = run->debugger->cpu().registers();
  const std::pair<const char*, uint16_t> values[] = {
      {"AX", r.ax}, {"BX", r.bx}, {"CX", r.cx}, {"DX", r.dx}, {"SI", r.si}, {"DI", r.di}, {"BP", r.bp},
      {"SP", r.sp}, {"CS", r.cs}, {"DS", r.ds}, {"ES", r.es}, {"SS", r.ss}, {"IP", r.ip}, {"FLAGS", r.flags}};
  Json json;
  json.raw("{");
  bool first = true;
  for (const auto& [name, value] : values) {
    json.key(name, first).number(value);
    first = false;
  }
  return answerJson(json.raw("}"));
}

// A byte or a word as its number; anything longer as its text up to a 00.
KOLCAN_EXPORT(kolcan_run_variables) const uint8_t* kolcanRunVariables() {
  if (!run) return nullptr;
  Json json;
  json.raw("[");
  bool first = true;
  for (const runner::debug::Variable& v : run->table.variables) {
    json.raw(first ? "{" : ",{").key("name", true).string(v.name).key("address").number(v.address);
    json.key("size").number(v.size).key("value");
    if (v.size <= 2) {
      json.number(runner::debug::valueOf(run->debugger->cpu(), v));
    } else {
      const std::vector<uint8_t> bytes = run->debugger->bytesOf(v);
      std::string text(bytes.begin(), bytes.end());
      json.string(decode(text.substr(0, text.find('\0'))));
    }
    json.raw("}");
    first = false;
  }
  return answerJson(json.raw("]"));
}
