#include "tests/runner/cpu/differential.h"

#include <algorithm>
#include <cstdio>

#include "tests/runner/cpu/undefined_results.h"

namespace cputest {

namespace {

constexpr uint32_t edgeValues[] = {0,      1,      0x7F,    0x80,       0xFF,       0x7FFF,    0x8000,
                                   0xFFFE, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
constexpr uint32_t AF = 0x010;
constexpr uint32_t randomFlags = 0x0ED5;  // CF PF AF ZF SF IF DF OF; never TF
// Segments lie within this many paragraphs of each other, so that all the
// code can reach is one region of memory to compare.
constexpr uint32_t segmentSpread = 0x400;
constexpr uint32_t segmentReach = 0x10010;  // a segment's 64 KB and a doubleword past its end
// Rounds of an instruction that stays at its address, before a step ends.
constexpr int roundsPerInstruction = 64;

// A register value: mostly 16-bit, often one that sits at a wrap-around.
uint32_t randomValue(Random& random) {
  uint32_t pick = draw(random, 10);
  if (pick < 4) return static_cast<uint16_t>(random());
  if (pick < 7) return static_cast<uint32_t>(random());
  return edgeValues[draw(random, std::size(edgeValues))];
}

// Registers for a case, the segments close together and IP below ipLimit.
Registers randomRegisters(Random& random, uint32_t ipLimit) {
  Registers r;
  for (uint32_t& g : r.gpr) g = randomValue(random);
  // Now and then near the top, to reach past 1 MB.
  uint32_t first = draw(random, 10) ? draw(random, 0x10000 - segmentSpread) : 0xFBFF - draw(random, 0x400);
  for (uint16_t& s : r.seg) s = static_cast<uint16_t>(first + (draw(random, 5) ? draw(random, segmentSpread) : 0));
  r.eip = draw(random, 20) ? draw(random, ipLimit) : draw(random, 0x10);
  r.flags = 0x0002 | (static_cast<uint32_t>(random()) & randomFlags) | (draw(random, 10) ? 0 : 0x7000);
  return r;
}

// Keeps counts to what the 80386 defines and a step can run: REP rounds
// few, 16-bit double shifts by no more than 16.
void fitCounts(Instruction& ins, Registers& r) {
  uint32_t& cx = r.gpr[1];
  if (ins.repeated) cx = ins.address32 ? cx & 31 : (cx & 0xFFFF0000) | (cx & 31);
  if (ins.operand32) return;
  if ((ins.opcode == 0x0FA5 || ins.opcode == 0x0FAD) && (cx & 31) > 16) cx &= ~0x10u;
  if ((ins.opcode == 0x0FA4 || ins.opcode == 0x0FAC) && (ins.immediate8 & 31) > 16)
    ins.bytes[ins.length - 1] = ins.immediate8 &= 0x0F;
}

// Moves a case off where unicorn does otherwise than the 80386 (the
// processor's tests hold the 80386's results there).
void avoidOracleFaults(const Instruction& ins, Registers& r) {
  // unicorn starts a REP store over its own bytes afresh as the bytes
  // change, where the 80386 runs on with the instruction it has.
  uint32_t code = uint32_t{r.seg[1]} * 16 + r.eip;
  uint32_t destination = uint32_t{r.seg[0]} * 16 + (ins.address32 ? r.gpr[7] : r.gpr[7] & 0xFFFF);
  if (ins.repeated && destination + 0x80 > code && destination < code + 0x90) r.gpr[7] ^= 0x1000;
  // unicorn takes a far return's second word from past the segment where SP
  // wraps to 0, and addresses POP r/m by ESP as if SP had not wrapped.
  bool farReturn = ins.opcode == 0xCA || ins.opcode == 0xCB || ins.opcode == 0xCF;
  if ((farReturn || ins.opcode == 0x8F) && (r.gpr[4] & 0xFFFF) > 0xFFF0) r.gpr[4] -= 0x20;
  // Where SP wraps past 0 in a 32-bit ENTER, unicorn pushes the frame pointer
  // with the upper half of a 32-bit ESP-4; the 80386's documentation leaves it open.
  if (ins.opcode == 0xC8 && ins.operand32 && (r.gpr[4] & 0xFFFF) < 4) r.gpr[4] += 0x100;
  // unicorn carries AAA's AL+6 into AH and borrows AAS's AL-6 from it, as
  // later processors do; the 80386 adds or takes only the one.
  uint32_t& ax = r.gpr[0];
  if (ins.opcode == 0x37 && (ax & 0xFF) > 0xF9) ax -= 0x10;
  if (ins.opcode == 0x3F && (ax & 0xFF) < 6) r.flags &= ~AF;
}

// An instruction of the given bytes.
Instruction fixed(uint16_t opcode, std::initializer_list<uint8_t> bytes) {
  Instruction ins;
  ins.opcode = opcode;
  for (uint8_t b : bytes) ins.bytes[ins.length++] = b;
  ins.immediate8 = ins.length > 1 ? ins.bytes[1] : 0;
  return ins;
}

// An instruction for a stream: its undefined flags may only be AF, and
// nothing after it reads AF; none that a single case would have to move.
bool fitsStream(const Instruction& ins) {
  Registers worst;
  worst.gpr[1] = 31;
  bool readsAdjust = ins.opcode == 0x27 || ins.opcode == 0x2F || ins.opcode == 0x37 || ins.opcode == 0x3F ||
                     ins.opcode == 0x9C || ins.opcode == 0x9F;
  bool undefinedResult = ins.opcode == 0x0FBC || ins.opcode == 0x0FBD || ins.opcode == 0x8C;
  bool enter32 = ins.opcode == 0xC8 && ins.operand32;  // SP unknown: see avoidOracleFaults
  return (undefinedFlags(ins, worst) & ~AF) == 0 && !readsAdjust && !undefinedResult && !enter32;
}

// Where each instruction of a stream starts, and where the stream ends.
std::vector<uint16_t> offsetsOf(const std::vector<Instruction>& stream, uint32_t ip) {
  std::vector<uint16_t> offsets;
  for (const Instruction& ins : stream) {
    offsets.push_back(static_cast<uint16_t>(ip));
    ip += ins.length;
  }
  offsets.push_back(static_cast<uint16_t>(ip));
  return offsets;
}

// A forward jump, or a store into the stream: "from" reaches "to", the
// store at byte "offset" of it.
struct Link {
  size_t from, to;
  uint8_t offset;
};

// Points the forward jumps and the stores into the stream at their targets,
// now that every instruction's place is known.
void placeTargets(std::vector<Instruction>& stream, const std::vector<Link>& links, uint32_t ip) {
  std::vector<uint16_t> at = offsetsOf(stream, ip);
  for (const Link& link : links) {
    Instruction& ins = stream[link.from];
    if (ins.opcode == 0xC6) {
      uint16_t target = static_cast<uint16_t>(at[link.to] + link.offset);
      ins.bytes[3] = static_cast<uint8_t>(target);
      ins.bytes[4] = static_cast<uint8_t>(target >> 8);
    } else {
      ins.bytes[1] = ins.immediate8 = static_cast<uint8_t>(at[link.to] - at[link.from + 1]);
    }
  }
}

// A straight-line instruction for a stream, of the forms it may hold.
Instruction streamInstruction(Random& random, uint32_t& ignoredFlags) {
  for (;;) {
    Instruction ins = randomInstruction(random, FormSet::straightLine);
    if (!fitsStream(ins)) continue;
    Registers worst;
    worst.gpr[1] = 31;
    if (undefinedFlags(ins, worst) & AF) ignoredFlags |= AF;
    return ins;
  }
}

// A store into a later mov r8,imm8 of the stream (placed once the stream
// is laid out): its immediate, or its opcode into another register's.
Instruction codeStore(Random& random, size_t from, size_t to, std::vector<Link>& links) {
  bool opcode = draw(random, 2);
  uint8_t value = opcode ? static_cast<uint8_t>(0xB0 + draw(random, 8)) : static_cast<uint8_t>(random());
  links.push_back({from, to, static_cast<uint8_t>(opcode ? 0 : 1)});
  return fixed(0xC6, {0x2E, 0xC6, 0x06, 0, 0, value});  // mov byte [cs:target],value
}

// A short jump, conditional or not, over the next one to three instructions.
Instruction forwardJump(Random& random, size_t from, size_t end, std::vector<Link>& links) {
  links.push_back({from, std::min(end, from + 1 + draw(random, 3)), 0});
  uint8_t opcode = draw(random, 2) ? 0xEB : static_cast<uint8_t>(0x70 + draw(random, 16));
  return fixed(opcode, {opcode, 0});
}

// One instruction until CS:IP moves, or a whole stream up to its INT3
// (the count only bounds it).
Outcome advance(Engine& engine, const Case& c) {
  if (c.single) return engine.step(roundsPerInstruction);
  return engine.run(static_cast<uint32_t>(c.instructions.size() * 2 + 8));
}

// Random memory from the seed. unicorn 2.0.1 aborts translating LOCK
// before some forms, and FF /3 or /5 with a register operand; the memory
// after the code is translated along with it, so it holds none of them.
std::vector<uint8_t> startingMemory(uint64_t seed) {
  std::vector<uint8_t> memory(memorySize);
  Random random(seed);
  for (uint8_t& b : memory) b = static_cast<uint8_t>(random());
  for (size_t i = 0; i + 1 < memory.size(); ++i) {
    uint8_t next = memory[i + 1];
    bool farThroughRegister = memory[i] == 0xFF && next >= 0xD8 && (next < 0xE0 || (next >= 0xE8 && next < 0xF0));
    if (memory[i] == 0xF0 || farThroughRegister) memory[i] ^= 1;
  }
  return memory;
}

}  // namespace

std::vector<uint8_t> Case::code() const {
  std::vector<uint8_t> bytes;
  for (const Instruction& ins : instructions)
    bytes.insert(bytes.end(), ins.bytes.begin(), ins.bytes.begin() + ins.length);
  return bytes;
}

Case caseOf(Random& random, const Instruction& ins) {
  Case c;
  c.before = randomRegisters(random, 0xFF00);
  c.instructions = {ins};
  fitCounts(c.instructions[0], c.before);
  avoidOracleFaults(c.instructions[0], c.before);
  return c;
}

Case randomSingle(Random& random) { return caseOf(random, randomInstruction(random, FormSet::everything)); }

// Straight-line instructions, now and then a forward jump or a store into
// the stream; INT3 ends it.
Case randomStream(Random& random) {
  Case c;
  c.single = false;
  c.before = randomRegisters(random, 0xFC00);
  const size_t length = 2 + draw(random, 19);
  c.instructions.resize(length + 1);
  std::vector<size_t> victims;
  std::vector<Link> links;
  for (size_t i = 0; i < length; ++i) {
    uint32_t pick = draw(random, 12);
    Instruction& ins = c.instructions[i];
    if (std::find(victims.begin(), victims.end(), i) != victims.end()) {
      ins = fixed(0xB0, {static_cast<uint8_t>(0xB0 + draw(random, 8)), static_cast<uint8_t>(random())});
    } else if (pick == 0 && i + 1 < length) {
      victims.push_back(std::min(length - 1, i + 1 + draw(random, 3)));
      ins = codeStore(random, i, victims.back(), links);
    } else {
      ins = pick == 1 ? forwardJump(random, i, length, links) : streamInstruction(random, c.ignoredFlags);
    }
  }
  c.instructions[length] = fixed(0xCC, {0xCC});
  placeTargets(c.instructions, links, c.before.eip);
  std::vector<uint16_t> at = offsetsOf(c.instructions, 0);
  for (size_t v : victims) c.rewritten.insert(c.rewritten.end(), {at[v], at[v] + 1u});
  return c;
}

Differential::Differential(Engine& ours, Engine& oracle, uint64_t memorySeed)
    : ours_(ours), oracle_(oracle), baseline_(startingMemory(memorySeed)) {
  ours_.write(0, baseline_.data(), baseline_.size());
  oracle_.write(0, baseline_.data(), baseline_.size());
}

// The state and the code into both; the region all segments reach is what
// is compared.
void Differential::load(const Case& c) {
  const auto [low, high] = std::minmax_element(c.before.seg.begin(), c.before.seg.end());
  regionBegin_ = uint32_t{*low} * 16;
  regionEnd_ = std::min(memorySize, uint32_t{*high} * 16 + segmentReach);
  // A NOP after the code: a jump into its own last byte, FF, must not
  // meet a byte of memory that makes it one of the forms unicorn aborts on.
  std::vector<uint8_t> code = c.code();
  code.push_back(0x90);
  uint32_t at = uint32_t{c.before.seg[1]} * 16 + c.before.eip;
  for (Engine* e : {&ours_, &oracle_}) {
    e->write(at, code.data(), code.size());
    e->setRegisters(c.before);
  }
}

// Runs the case in both and keeps what each ended with.
void Differential::runBoth(const Case& c) {
  sides_.oursOutcome = advance(ours_, c);
  sides_.ours = ours_.registers();
  sides_.oracleOutcome = advance(oracle_, c);
  sides_.oracle = oracle_.registers();
}

// What differs in the registers, flags and outcome, the undefined parts left out.
std::string Differential::compareRegisters(const Case& c) const {
  static constexpr const char* names[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
  static constexpr const char* segNames[] = {"es", "cs", "ss", "ds", "fs", "gs"};
  std::array<uint32_t, 8> ignored{};
  uint32_t flagMask = comparedFlags & ~c.ignoredFlags;
  if (c.single) {
    ignored = undefinedRegisterBits(c.instructions[0], sides_.oracle);
    flagMask &= ~undefinedFlags(c.instructions[0], c.before);
  }
  const Registers& a = sides_.ours;
  const Registers& b = sides_.oracle;
  std::string out;
  if (!(sides_.oursOutcome == sides_.oracleOutcome)) out += " outcome";
  for (int i = 0; i < 8; ++i)
    if ((a.gpr[i] ^ b.gpr[i]) & ~ignored[i]) out += std::string(" ") + names[i];
  for (int i = 0; i < 6; ++i)
    if (a.seg[i] != b.seg[i]) out += std::string(" ") + segNames[i];
  if (a.eip != b.eip) out += " ip";
  if ((a.flags ^ b.flags) & flagMask) {
    char text[32];
    std::snprintf(text, sizeof text, " flags(%04X)", (a.flags ^ b.flags) & flagMask);
    out += text;
  }
  return out;
}

// The first few bytes of the region that differ, as " [address] ours/oracle".
std::string Differential::compareMemory() {
  std::vector<uint8_t> a(regionEnd_ - regionBegin_), b(a.size());
  ours_.read(regionBegin_, a.data(), a.size());
  oracle_.read(regionBegin_, b.data(), b.size());
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < a.size() && shown < 4; ++i) {
    if (a[i] == b[i]) continue;
    char text[48];
    std::snprintf(text, sizeof text, " [%05X] %02X/%02X", static_cast<unsigned>(regionBegin_ + i), a[i], b[i]);
    out += text;
    ++shown;
  }
  return out;
}

// Puts the starting memory back: the region's changed runs, or (after a
// fault the oracle does not take, which may have let it write anywhere) all of it.
void Differential::restoreRegion(bool whole) {
  if (whole) {
    for (Engine* e : {&ours_, &oracle_}) e->write(0, baseline_.data(), baseline_.size());
    return;
  }
  std::vector<uint8_t> now(regionEnd_ - regionBegin_);
  for (Engine* e : {&ours_, &oracle_}) {
    e->read(regionBegin_, now.data(), now.size());
    for (size_t i = 0; i < now.size();) {
      if (now[i] == baseline_[regionBegin_ + i]) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < now.size() && end < i + 64 && now[end] != baseline_[regionBegin_ + end]) ++end;
      e->write(regionBegin_ + static_cast<uint32_t>(i), &baseline_[regionBegin_ + i], end - i);
      i = end;
    }
  }
}

// Whether our run stored into the code other than where the stream's own
// stores go: unicorn then runs on with the instruction undone or restarted.
// A store into the code's 4 KB page restarts the instruction in unicorn,
// which RCL and RCR survive with CF already changed; those count too.
bool Differential::codeOverwritten(const Case& c) {
  const uint32_t at = uint32_t{c.before.seg[1]} * 16 + c.before.eip;
  std::vector<uint8_t> code = c.code(), now(code.size());
  ours_.read(at, now.data(), now.size());
  for (size_t i = 0; i < code.size(); ++i)
    if (now[i] != code[i] && std::find(c.rewritten.begin(), c.rewritten.end(), i) == c.rewritten.end()) return true;
  const Instruction& first = c.instructions[0];
  bool shift = first.opcode == 0xC0 || first.opcode == 0xC1 || (first.opcode >= 0xD0 && first.opcode <= 0xD3);
  if (!c.single || !shift || (first.reg != 2 && first.reg != 3) || first.modrm >= 0xC0) return false;
  const uint32_t page = at & ~0xFFFu;
  std::vector<uint8_t> pageNow(0x1000);
  ours_.read(page, pageNow.data(), pageNow.size());
  for (uint32_t i = 0; i < pageNow.size(); ++i) {
    bool inCode = page + i >= at && page + i <= at + code.size();  // and the NOP after it
    if (!inCode && pageNow[i] != baseline_[page + i]) return true;
  }
  return false;
}

// Runs the case in both and compares, leaving out what unicorn cannot tell.
Verdict Differential::check(const Case& c) {
  load(c);
  runBoth(c);
  if (codeOverwritten(c)) {
    restoreRegion(true);
    return Verdict::codeOverwritten;
  }
  const Outcome& ours = sides_.oursOutcome;
  bool limit = ours.kind == Outcome::Kind::interrupt && (ours.vector == 12 || ours.vector == 13) &&
               !(sides_.oracleOutcome == ours);
  // A fault leaves ours as it was, but for the rounds a REP instruction had done.
  if (limit && (!c.single || c.instructions[0].repeated || sides_.ours == c.before)) {
    restoreRegion(true);
    return Verdict::limitFault;
  }
  if (limit) {
    report_ = " state changed before exception " + std::to_string(ours.vector);
    restoreRegion(true);
    return Verdict::differs;
  }
  report_ = compareRegisters(c) + compareMemory();
  bool same = report_.empty();
  restoreRegion(!same);
  return same ? Verdict::same : Verdict::differs;
}

std::string hexBytes(const std::vector<uint8_t>& bytes) {
  std::string out;
  char text[4];
  for (uint8_t b : bytes) {
    std::snprintf(text, sizeof text, "%02x ", b);
    out += text;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string describe(const Registers& r) {
  char text[200];
  std::snprintf(text, sizeof text,
                "eax=%08X ecx=%08X edx=%08X ebx=%08X esp=%08X ebp=%08X esi=%08X edi=%08X "
                "es=%04X cs=%04X ss=%04X ds=%04X fs=%04X gs=%04X ip=%04X fl=%05X",
                r.gpr[0], r.gpr[1], r.gpr[2], r.gpr[3], r.gpr[4], r.gpr[5], r.gpr[6], r.gpr[7], r.seg[0], r.seg[1],
                r.seg[2], r.seg[3], r.seg[4], r.seg[5], r.eip, r.flags);
  return text;
}

std::string describe(Outcome o) {
  static constexpr const char* kinds[] = {"ran", "interrupt", "halted", "unsupported", "fault"};
  std::string out = kinds[static_cast<int>(o.kind)];
  if (o.kind == Outcome::Kind::interrupt) out += " " + std::to_string(o.vector);
  return out;
}

}  // namespace cputest
