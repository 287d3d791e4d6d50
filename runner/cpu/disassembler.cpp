// Intel syntax in the manner of the usual 16-bit disassemblers: lower
// case, hex as 0x.., a size keyword where no register gives the size,
// segment overrides inside the brackets.
#include "runner/cpu/disassembler.h"

#include <cstdio>
#include <string_view>

#include "runner/cpu/decoder.h"

namespace runner::cpu {

namespace {

constexpr const char* regs8[] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
constexpr const char* regs16[] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
constexpr const char* regs32[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
constexpr const char* segs[] = {"es", "cs", "ss", "ds", "fs", "gs"};

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

// "+0x5" or "-0x5".
std::string signedHex(int32_t v) {
  return (v < 0 ? "-" : "+") + hex(v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v));
}

std::string regName(unsigned n, unsigned size) { return size == 1 ? regs8[n] : size == 4 ? regs32[n] : regs16[n]; }

const char* sizeWord(unsigned size) { return size == 1 ? "byte " : size == 4 ? "dword " : "word "; }

// [seg:base+index*scale+disp]
std::string memoryText(const Decoded& d, bool direct) {
  const Op& op = d.op;
  std::string text = "[";
  bool sib = d.addr32 && d.rmField == 4;
  if (d.addr32 && (sib || op.base >= 8) && !direct) text += "dword ";
  if (d.segOverride >= 0) text += std::string(segs[d.segOverride]) + ":";
  const auto& names = d.addr32 ? regs32 : regs16;
  bool any = false;
  if (op.base < 8) {
    text += names[op.base];
    any = true;
  }
  if (op.idx < 8) {
    text += std::string(any ? "+" : "") + names[op.idx];
    if (op.scale) text += "*" + std::to_string(1 << op.scale);
    any = true;
  }
  if (direct) {
    text += (d.addr32 ? "dword " : "") + hex(op.disp);
  } else if (!any) {
    text += hex(op.disp);
  } else if (op.base >= 8) {
    text += signedHex(static_cast<int32_t>(op.disp));
  } else if (d.mod != 0) {
    int32_t disp = d.addr32 ? static_cast<int32_t>(op.disp) : static_cast<int16_t>(op.disp);
    text += signedHex(disp);
  }
  return text + "]";
}

// The operand of form f at place i.
struct Printer {
  const Decoded& d;
  uint16_t ip;
  bool sized;  // a register operand gives the size; memory needs no keyword

  std::string immediate(F f, uint32_t v) const {
    const Row& r = *d.row;
    uint32_t next = ip + d.length;
    switch (f) {
    case F::Ibs: return "byte " + signedHex(static_cast<int32_t>(v) << 24 >> 24);
    case F::Jb:
    case F::Jv: {
      uint32_t target = next + v;
      if (f == F::Jb || d.opsize == 2) return hex(target & 0xFFFF);
      return "dword " + hex(target);
    }
    case F::Iv:
    case F::Iw:
      if (r.exec == X::push || r.exec == X::imul3) return sizeWord(f == F::Iw ? 2 : d.opsize) + hex(v);
      return hex(v);
    case F::Ib:
      if (r.exec == X::shift || r.exec == X::bt) return "byte " + hex(v);
      return hex(v);
    default: return hex(v);
    }
  }

  std::string operand(F f, unsigned i) const {
    unsigned size = d.size[i];
    uint8_t reg = i == 0 ? d.op.r0 : i == 1 ? d.op.r1 : 1;  // a third register operand is CL
    uint32_t imm = i == 0 || d.kind[0] != Kind::imm ? d.op.imm : d.op.imm2;
    switch (d.kind[i]) {
    case Kind::reg: return regName(reg, size ? size : d.opsize);
    case Kind::seg: return segs[reg];
    case Kind::mem: {
      bool direct = f == F::Ob || f == F::Ov;
      std::string keyword = sized || f == F::M || f == F::Mp || f == F::Ma ? "" : sizeWord(size);
      return keyword + memoryText(d, direct);
    }
    case Kind::imm:
      if (f == F::one) return "1";
      if (f == F::Ap) return hex(d.op.imm2) + ":" + hex(d.op.imm);
      return immediate(f, imm);
    default: return f == F::DX ? "dx" : "?";
    }
  }
};

// Whether the operand size or the address size matters to the instruction;
// where it does not, a 66h or 67h prefix shows as o32 or a32.
bool usesOperandSize(const Decoded& d) {
  const Row& r = *d.row;
  if (std::string_view(r.name).find('|') != std::string_view::npos || r.exec == X::jcc) return true;
  for (F f : {r.a, r.b, r.c})
    if (sizedByOperand(f) || f == F::Ap || f == F::Mp || f == F::Ma || f == F::Sw) return true;
  return false;
}

// Shown as a32 only where the instruction has no operands or registers alone.
bool showsAddressSize(const Decoded& d) { return d.row->a == F::none || (d.modrm && d.mod == 3); }

// The mnemonic for the operand size, with its prefixes.
std::string mnemonic(const Decoded& d) {
  std::string name = d.row->name;
  if (auto bar = name.find('|'); bar != std::string::npos)
    name = (d.row->exec == X::jcxz ? d.addr32 : d.opsize == 4) ? name.substr(bar + 1) : name.substr(0, bar);
  if (d.row->exec == X::jcc && d.opsize == 4 && name.ends_with(" near")) name.resize(name.size() - 5);
  if ((d.row->exec == X::callFar || d.row->exec == X::jmpFar) && d.opsize == 4) name += " dword";
  bool compares = d.row->exec == X::cmps || d.row->exec == X::scas;
  std::string prefix = d.lock ? "lock " : "";
  if (d.opsize == 4 && (!usesOperandSize(d) || d.row->a == F::Jb)) prefix += "o32 ";
  if (d.addr32 && showsAddressSize(d) && !d.memory()) prefix += "a32 ";
  if (d.op.rep == 2) prefix += "repne ";
  if (d.op.rep == 3) prefix += compares ? "repe " : "rep ";
  bool hasMemory = d.kind[0] == Kind::mem || d.kind[1] == Kind::mem;
  if (d.segOverride >= 0 && !hasMemory) prefix = std::string(segs[d.segOverride]) + " " + prefix;
  return prefix + name;
}

// Whether a register (general or segment) fixes the operand size.
bool sizedByRegister(const Decoded& d) {
  const Row& r = *d.row;
  if (r.exec == X::movzx || r.exec == X::movsx) return d.opsize == 2 && r.sub == 1;
  if (r.exec == X::callInd || r.exec == X::jmpInd) return d.opsize == 2;
  for (unsigned i = 0; i < 3; ++i)
    if ((d.kind[i] == Kind::reg && !(i == 2 || (i == 1 && (r.b == F::CL)))) || d.kind[i] == Kind::seg) return true;
  return false;
}

// An instruction the decoder knows whole; any other is shown as one data byte.
bool known(const Decoded& d) { return d.row && d.complete && bindHandler(d); }

}  // namespace

uint8_t instructionLength(const uint8_t* bytes, size_t available) {
  const Decoded d = decode(bytes, available);
  return known(d) ? d.length : 1;
}

Disassembly disassemble(const uint8_t* bytes, size_t available, uint16_t ip) {
  Decoded d = decode(bytes, available);
  if (!known(d)) return Disassembly{1, "db " + hex(available ? bytes[0] : 0)};
  std::string text = mnemonic(d);
  Printer p{d, ip, sizedByRegister(d)};
  const F forms[3] = {d.row->a, d.row->b, d.row->c};
  // One row stands for every x87 and every protected-mode instruction: its
  // text names the kind alone, its operand only gives the length.
  bool bare = d.row->exec == X::unsupported || (d.row->exec == X::aam && d.row->sub <= 1 && d.op.imm == 10);
  for (unsigned i = 0; i < 3 && forms[i] != F::none && !bare; ++i)
    text += (i == 0 ? " " : ",") + p.operand(forms[i], i);
  if (d.row->exec == X::loop && d.addr32) text += ",ecx";
  return Disassembly{d.length, text};
}

}  // namespace runner::cpu
