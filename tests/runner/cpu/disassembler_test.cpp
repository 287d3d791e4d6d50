// Our disassembler against ndisasm -b 16 on random instructions of every
// form: each instruction at its own 24-byte slot padded with NOPs, so that
// ndisasm, run once over them all, comes back in step at every slot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "runner/cpu/disassembler.h"
#include "tests/runner/cpu/instruction_forms.h"

namespace cputest {
namespace {

constexpr uint32_t slot = 24;
constexpr int drawsPerOpcode = 5;

struct Rewrite {
  const char* pattern;
  const char* replacement;
};

// ndisasm's ways of writing what we write otherwise, made alike on both sides.
constexpr Rewrite rewrites[] = {
    // clang-format off
    {R"(\s+)",                 " "},     // runs of spaces
    {R"(\s*,\s*)",             ","},     // spaces around commas
    {R"(\b[ao](16|32) )",      ""},      // ndisasm's notes of a size prefix that changes nothing shown
    {R"(\bxchg (e?ax),\1$)",    "nop"},   // 90h under 66h or 67h
    {R"(\b(retf?)d\b)",         "$1"},    // ndisasm's retd for a 32-bit return, o32 ret with us
    {R"(\[dword )",              "["},     // ndisasm's mark of a 32-bit displacement
    {R"(\b0x0*([0-9a-f]))",    "0x$1"},  // leading zeros
    {R"(\b([0-9a-f]+)h\b)",    "0x$1"},  // 1Fh as 0x1f
    // clang-format on
};

// Operand size hints: where one side writes them and the other does not, they do not count.
const std::regex hints(R"(\b(byte|word|dword|short|near) )");

std::string normalise(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Rewrite& r : rewrites) text = std::regex_replace(text, std::regex(r.pattern), r.replacement);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool sameText(const std::string& ours, const std::string& theirs) {
  std::string a = normalise(ours), b = normalise(theirs);
  if (a == b) return true;
  bool oneWithout = !std::regex_search(a, hints) || !std::regex_search(b, hints);
  return oneWithout && std::regex_replace(a, hints, "") == std::regex_replace(b, hints, "");
}

struct Listed {
  size_t length = 0;
  std::string text;
};

// ndisasm's listing of the file, by offset.
std::map<uint32_t, Listed> ndisasm(const std::string& path) {
  std::map<uint32_t, Listed> lines;
  FILE* pipe = popen(("ndisasm -b 16 " + path).c_str(), "r");
  char line[512];
  Listed* last = nullptr;
  while (pipe && std::fgets(line, sizeof line, pipe)) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (s.find_first_not_of(' ') != std::string::npos && s[s.find_first_not_of(' ')] == '-') {
      if (last) last->length += (s.size() - s.find('-') - 1) / 2;  // the hex of a long instruction, continued
      continue;
    }
    size_t hexEnd = s.find(' ', 10);
    if (s.size() < 28 || hexEnd == std::string::npos) continue;
    Listed& l = lines[static_cast<uint32_t>(std::stoul(s.substr(0, 8), nullptr, 16))];
    l.length = (hexEnd - 10) / 2;
    l.text = s.substr(s.find_first_not_of(' ', hexEnd));
    last = &l;
  }
  if (pipe) pclose(pipe);
  return lines;
}

// ndisasm lists the forms it does not know (SAL, TEST /1, SETcc with a reg
// field, 82h) as db, after the prefixes on lines of their own.
bool unknownToNdisasm(const std::map<uint32_t, Listed>& listing, uint32_t begin, uint32_t end) {
  for (auto it = listing.lower_bound(begin); it != listing.end() && it->first < std::max(end, begin + 1); ++it)
    if (it->second.text.rfind("db ", 0) == 0) return true;
  return false;
}

struct FixedForm {
  uint8_t bytes[6];
  uint8_t length;
  bool text;  // compared as text too, not by length alone
};

// Forms outside the random set: those a run stops at, by text; x87 and
// protected mode, which a debugger must at least step over, by length.
constexpr FixedForm fixedForms[] = {
    // clang-format off
    {{0xCD, 0x21}, 2, true},                   // int 0x21
    {{0xCC}, 1, true},                         // int3
    {{0xF4}, 1, true},                         // hlt
    {{0xD8, 0xC1}, 2, false},                  // fadd st1
    {{0xDD, 0x87, 0x34, 0x12}, 4, false},      // fld qword [bx+0x1234]
    {{0x67, 0xD9, 0x44, 0x24, 0x08}, 5, false},  // fld dword [esp+0x8]
    {{0xDF, 0xE0}, 2, false},                  // fnstsw ax
    {{0x0F, 0x01, 0x16, 0x00, 0x01}, 5, false},  // lgdt [0x100]
    {{0x0F, 0x22, 0xC0}, 3, false},            // mov cr0,eax
    {{0x0F, 0x00, 0xD8}, 3, false},            // ltr ax
    // clang-format on
};

std::vector<Instruction> everyForm() {
  Random random(7);
  std::vector<Instruction> all;
  for (uint16_t opcode : offeredOpcodes())
    for (int i = 0; i < drawsPerOpcode; ++i) all.push_back(randomInstructionOf(random, opcode));
  for (const FixedForm& f : fixedForms) {
    Instruction ins;
    std::copy_n(f.bytes, f.length, ins.bytes.begin());
    ins.length = f.length;
    ins.opcode = f.text ? 0 : 0xFFFF;  // FFFFh: the length alone
    all.push_back(ins);
  }
  return all;
}

std::string hexOf(const Instruction& ins) {
  std::string out;
  char text[4];
  for (int i = 0; i < ins.length; ++i) std::snprintf(text, sizeof text, "%02x", ins.bytes[i]), out += text;
  return out;
}

TEST(Disassembler, MatchesNdisasmOnEveryForm) {
  if (std::system("command -v ndisasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "ndisasm is not installed";
  std::vector<Instruction> forms = everyForm();
  std::vector<uint8_t> image(forms.size() * slot, 0x90);
  for (size_t i = 0; i < forms.size(); ++i) std::copy_n(forms[i].bytes.begin(), forms[i].length, &image[i * slot]);
  std::string path = ::testing::TempDir() + "cpu_forms.bin";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
  std::map<uint32_t, Listed> listing = ndisasm(path);
  ASSERT_FALSE(listing.empty()) << "ndisasm listed nothing";

  int compared = 0, differing = 0;
  std::string report;
  for (size_t i = 0; i < forms.size(); ++i) {
    const uint32_t at = static_cast<uint32_t>(i * slot);
    const Listed& theirs = listing[at];
    runner::cpu::Disassembly ours = runner::cpu::disassemble(&image[at], 15, static_cast<uint16_t>(at));
    if (unknownToNdisasm(listing, at, at + ours.length)) continue;
    ++compared;
    bool lengthOnly = forms[i].opcode == 0xFFFF;
    if (ours.length == theirs.length && (lengthOnly || sameText(ours.text, theirs.text))) continue;
    if (++differing <= 40)
      report += hexOf(forms[i]) + ": ours " + std::to_string(ours.length) + " \"" + ours.text + "\", ndisasm " +
                std::to_string(theirs.length) + " \"" + theirs.text + "\"\n";
  }
  EXPECT_EQ(differing, 0) << "of " << compared << " compared:\n" << report;
  EXPECT_GT(compared, static_cast<int>(forms.size()) * 9 / 10);
}

}  // namespace
}  // namespace cputest
