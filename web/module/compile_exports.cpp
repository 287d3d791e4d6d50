// kc in the page: a compile of files the page put in the current directory,
// with the program map, and the instructions of the statements the page
// shows. The compile's reply holds: first JSON (exit code, kc's output,
// its standard-error lines, the map but its statements), then the .COM
// when kc made one, then the map's statements in two parts. A compile that
// stops at an error ends the instance after its reply is handed to the page.
#include <algorithm>
#include <cstdio>
#include <unordered_map>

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

// Walks code (the bytes at address) instruction by instruction; visit
// gets each one's address, bytes and the bytes left, and returns its length.
template <typename Visit>
void eachInstruction(const uint8_t* code, size_t size, uint32_t address, Visit visit) {
  for (size_t at = 0; at < size;) {
    const size_t available = std::min<size_t>(15, size - at);
    at += std::min<size_t>(visit(static_cast<uint16_t>(address + at), code + at, available), available);
  }
}

// A statement's code as far as the .COM holds it.
std::string_view codeOf(const std::vector<uint8_t>& com, uint16_t begin, uint16_t end) {
  const size_t from = begin >= comOrigin ? begin - comOrigin : com.size();
  if (from >= com.size() || end <= begin) return {};
  return bytesAt(com.data() + from, static_cast<uint32_t>(std::min<size_t>(end - begin, com.size() - from)));
}

// Numbers for the strings of the statements (files and words), each kept once.
class StringTable {
public:
  uint32_t number(const std::string& text) {
    const auto [at, added] = numbers_.try_emplace(text, static_cast<uint32_t>(numbers_.size()));
    if (added) json_.raw(at->second ? "," : "[").string(text);
    return at->second;
  }
  // A JSON array of the strings.
  std::string text() const { return numbers_.empty() ? "[]" : json_.text() + "]"; }

private:
  std::unordered_map<std::string, uint32_t> numbers_;
  Json json_;
};

// The statements as the page reads them, without JSON: per statement
// nine 32-bit numbers (file and word as numbers of the string table, line,
// column, code begin and end, data address and size, instructions), and
// the string table as a JSON array. The instructions' texts are made
// only when the page shows them (kolcan_disassemble).
void statements(Reply& reply, const kc::ProgramMap& map, const std::vector<uint8_t>& com) {
  std::vector<uint32_t> numbers;
  numbers.reserve(map.statements.size() * 9);
  StringTable strings;
  for (const kc::MapStatement& s : map.statements) {
    const std::string_view code = codeOf(com, s.codeBegin, s.codeEnd);
    uint32_t count = 0;
    eachInstruction(reinterpret_cast<const uint8_t*>(code.data()), code.size(), s.codeBegin,
                    [&](uint16_t, const uint8_t* bytes, size_t available) {
                      ++count;
                      return runner::cpu::instructionLength(bytes, available);
                    });
    numbers.insert(numbers.end(), {strings.number(s.place.file), static_cast<uint32_t>(s.place.line),
                                   static_cast<uint32_t>(s.place.column), strings.number(decode(s.word)), s.codeBegin,
                                   s.codeEnd, s.dataAddress, static_cast<uint32_t>(s.data.size()), count});
  }
  reply.addPart(bytesAt(reinterpret_cast<const uint8_t*>(numbers.data()), static_cast<uint32_t>(numbers.size() * 4)));
  reply.addPart(strings.text());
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

// The map but its statements, which come as parts of their own.
void programMap(Json& json, const kc::ProgramMap& map) {
  json.raw("{").key("symbols", true);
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
  const bool withMap = compiled.map && compiled.com;
  if (withMap)
    programMap(json, *compiled.map);
  else
    json.raw("null");
  json.raw("}");
  Reply& reply = newReply();
  reply.addPart(json.text());
  if (compiled.com) reply.addPart(bytesAt(compiled.com->data(), static_cast<uint32_t>(compiled.com->size())));
  if (withMap) statements(reply, *compiled.map, *compiled.com);
  replyReady(reply.finish());
}

}  // namespace

// The instructions of code at address: their lengths, a byte each, then
// their texts by LF.
KOLCAN_EXPORT(kolcan_disassemble)
const uint8_t* kolcanDisassemble(const uint8_t* code, uint32_t size, uint32_t address) {
  std::string lengths, texts;
  eachInstruction(code, size, address, [&](uint16_t at, const uint8_t* bytes, size_t available) {
    const runner::cpu::Disassembly d = runner::cpu::disassemble(bytes, available, at);
    const uint8_t length = static_cast<uint8_t>(std::min<size_t>(d.length, available));
    texts += (lengths.empty() ? "" : "\n") + d.text;
    lengths += static_cast<char>(length);
    return length;
  });
  Reply& reply = newReply();
  reply.addPart(lengths);
  reply.addPart(texts);
  return reply.finish();
}

KOLCAN_EXPORT(kolcan_compile) void kolcanCompile(const uint8_t* mainName, uint32_t size) {
  kc::CompileRequest request;
  request.wantMap = true;
  request.onFinished = answer;
  kc::compileInMemory(std::string(bytesAt(mainName, size)), request);
}
