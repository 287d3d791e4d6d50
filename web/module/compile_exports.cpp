// kc in the page: a compile of files the page put in the current directory,
// with the program map and each statement's instructions. Part 0 of the
// reply is JSON (exit code, kc's output, its standard-error lines, the
// map), part 1 the .COM when kc made one. A compile that stops at an error
// ends the instance after its reply is handed to the page.
#include <cstdio>

#include "compiler/compile_program.h"
#include "runner/cpu/disassembler.h"
#include "web/module/exports.h"
#include "web/module/reply.h"
#include "web/module/text.h"

using namespace kolcan::web;

extern "C" __attribute__((import_module("kolcan"), import_name("reply_ready"))) void replyReady(const uint8_t* reply);

namespace {

constexpr uint16_t comOrigin = 0x100;
constexpr const char* kindNames[] = {"label", "variable", "constant", "procedure"};

void place(Json& json, const kc::MapPlace& p) {
  json.raw("{").key("file", true).string(p.file).key("line").number(static_cast<int64_t>(p.line));
  json.key("column").number(static_cast<int64_t>(p.column)).raw("}");
}

std::string hexOf(const uint8_t* bytes, size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

// The statement's code, one instruction after another.
void instructions(Json& json, const std::vector<uint8_t>& com, uint16_t begin, uint16_t end) {
  json.raw("[");
  for (uint32_t at = begin; at < end;) {
    const size_t offset = at - comOrigin;
    if (offset >= com.size()) break;
    const size_t available = std::min<size_t>({15, end - at, com.size() - offset});
    const runner::cpu::Disassembly d =
        runner::cpu::disassemble(com.data() + offset, available, static_cast<uint16_t>(at));
    const size_t length = std::min<size_t>(d.length, available);
    if (at != begin) json.raw(",");
    json.raw("{").key("address", true).number(at).key("hex").string(hexOf(com.data() + offset, length));
    json.key("text").string(d.text).raw("}");
    at += static_cast<uint32_t>(length);
  }
  json.raw("]");
}

void statements(Json& json, const kc::ProgramMap& map, const std::vector<uint8_t>& com) {
  json.raw("[");
  for (size_t i = 0; i < map.statements.size(); ++i) {
    const kc::MapStatement& s = map.statements[i];
    json.raw(i ? ",{" : "{")
        .key("file", true)
        .string(s.place.file)
        .key("line")
        .number(static_cast<int64_t>(s.place.line));
    json.key("column").number(static_cast<int64_t>(s.place.column)).key("word").string(decode(s.word));
    json.key("codeBegin").number(s.codeBegin).key("codeEnd").number(s.codeEnd);
    json.key("dataAddress").number(s.dataAddress).key("dataSize").number(static_cast<int64_t>(s.data.size()));
    json.key("instructions");
    instructions(json, com, s.codeBegin, s.codeEnd);
    json.raw("}");
  }
  json.raw("]");
}

void symbols(Json& json, const kc::ProgramMap& map) {
  json.raw("[");
  for (size_t i = 0; i < map.symbols.size(); ++i) {
    const kc::MapSymbol& s = map.symbols[i];
    json.raw(i ? ",{" : "{").key("name", true).string(decode(s.name));
    json.key("kind").string(kindNames[static_cast<int>(s.kind)]);
    json.key("address").number(s.address).key("size").number(s.size).key("number");
    if (s.number)
      json.number(*s.number);
    else
      json.raw("null");
    json.key("text").string(decode(s.text)).key("declared");
    place(json, s.declared);
    json.key("uses").raw("[");
    for (size_t u = 0; u < s.uses.size(); ++u) {
      if (u) json.raw(",");
      place(json, s.uses[u]);
    }
    json.raw("]}");
  }
  json.raw("]");
}

void programMap(Json& json, const kc::ProgramMap& map, const std::vector<uint8_t>& com) {
  json.raw("{").key("statements", true);
  statements(json, map, com);
  json.key("symbols");
  symbols(json, map);
  json.key("includes").raw("[");
  for (size_t i = 0; i < map.includes.size(); ++i) {
    json.raw(i ? ",{" : "{").key("file", true).string(map.includes[i].file).key("includedAt");
    place(json, map.includes[i].includedAt);
    json.raw("}");
  }
  json.raw("]").key("codeSize").number(map.codeSize).key("dataSize").number(map.dataSize);
  json.key("comSize").number(static_cast<int64_t>(map.comSize)).raw("}");
}

// kc's texts are Mazowia bytes; the page gets them as Unicode.
void answer(const kc::CompiledProgram& compiled) {
  Json json;
  json.raw("{").key("exitCode", true).number(compiled.exitCode).key("printed").string(decode(compiled.printed));
  json.key("diagnostics").raw("[");
  for (size_t i = 0; i < compiled.diagnostics.size(); ++i) {
    if (i) json.raw(",");
    json.string(compiled.diagnostics[i]);
  }
  json.raw("]").key("map");
  if (compiled.map && compiled.com)
    programMap(json, *compiled.map, *compiled.com);
  else
    json.raw("null");
  json.raw("}");
  Reply& reply = newReply();
  reply.addPart(json.text());
  if (compiled.com) reply.addPart(bytesAt(compiled.com->data(), static_cast<uint32_t>(compiled.com->size())));
  replyReady(reply.finish());
}

}  // namespace

KOLCAN_EXPORT(kolcan_compile) void kolcanCompile(const uint8_t* mainName, uint32_t size) {
  kc::CompileRequest request;
  request.wantMap = true;
  request.onFinished = answer;
  kc::compileInMemory(std::string(bytesAt(mainName, size)), request);
}
