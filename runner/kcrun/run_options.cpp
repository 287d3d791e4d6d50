/*
 * Turns the command line into a KcrunOptions, or into one error message for the user. parseOptions
 * walks the leading options with takeOption, takes the next word as the program and the rest as
 * its command tail, then has settleRoot fill in and check the directory for drive C:. Functions
 * that can fail return false and leave the message in error, while help and version return early,
 * before a program is required. helpText builds the usage text and takes the exit codes from the
 * ownExits table.
 */
#include "runner/kcrun/run_options.h"

#include <filesystem>
#include <string_view>

#include "runner/kcrun/exit_codes.h"

namespace runner {

namespace {

// The two halves of an error message: needs() joins them to "--root needs a directory".
struct ValueOption {
  std::string_view name, needs;
};

// What each option's value must be, said when it is missing or wrong.
constexpr ValueOption rootOption{"--root", "a directory"}, dumpOption{"--dump-screen", "a file name"},
    ticksOption{"--ticks", "a tick count below 1800B0h"}, limitOption{"--max-instructions", "a positive number"};
// lackingValue searches this list. An option that takes a value but is left out here would, as the
// last word, be reported as unknown and not as lacking its value.
constexpr ValueOption valueOptions[] = {rootOption, dumpOption, ticksOption, limitOption};

std::string needs(const ValueOption& o) { return std::string(o.name) + " needs " + std::string(o.needs); }

// The option at args[i] that takes a value and has none (last, or "--name="); none.
const ValueOption* lackingValue(const std::vector<std::string>& args, size_t i) {
  for (const auto& o : valueOptions)
    if ((args[i] == o.name && i + 1 >= args.size()) || args[i] == std::string(o.name) + "=") return &o;
  return nullptr;
}

// Reads decimal digits only: a sign, a space or a hex prefix fails. Twenty characters are enough
// for the largest uint64_t, 18446744073709551615. The limit must be at least 9, or the subtraction
// below would wrap.
bool parseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Tested before multiplying, so value never overflows. With the limit 1573039, "1573040"
    // arrives here with value 157304 and digit 0; 157304 is above 1573039 / 10 = 157303, so it
    // fails. "1573039" has 157303 against 157303 and passes.
    if (value > (limit - static_cast<uint64_t>(c - '0')) / 10) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// An option and its value: "--name value" or "--name=value".
bool takeValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) return false;
    // Leaves i on the value, so the caller's ++i goes on to the next option.
    value = args[++i];
    return true;
  }
  if (arg.rfind(name + "=", 0) == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// One option at args[i] (its value taken too); false with error set.
// Done: --help or --version, which end the command line.
bool takeOption(const std::vector<std::string>& args, size_t& i, KcrunOptions& o, std::string& error) {
  const std::string& arg = args[i];
  std::string value;
  uint64_t number = 0;
  // Comes first, so the takeValue calls below find a value whenever the name matches. The comma
  // expression sets error and returns false.
  if (const ValueOption* lacking = lackingValue(args, i)) return error = needs(*lacking), false;
  if (arg == "--help" || arg == "-h") {
    o.help = true;
  } else if (arg == "--version") {
    o.version = true;
  } else if (arg == "--trace") {
    o.trace = true;
  } else if (arg == "--trace=cpu") {
    // Compared as a whole word, so it does not switch on the call trace; both traces can be asked
    // for together.
    o.traceInstructions = true;
  } else if (arg == "--text") {
    o.text = true;
  } else if (takeValue(args, i, "--root", value)) {
    o.root = value;
  } else if (takeValue(args, i, "--dump-screen", value)) {
    o.dumpScreen = value;
  } else if (takeValue(args, i, "--ticks", value)) {
    if (!parseNumber(value, 0x1800AF, number)) return error = needs(ticksOption), false;
    o.ticks = static_cast<uint32_t>(number);
  } else if (takeValue(args, i, "--max-instructions", value)) {
    // Zero is refused because maxInstructions holds 0 when the option was not given.
    if (!parseNumber(value, UINT64_MAX, number) || number == 0) return error = needs(limitOption), false;
    o.maxInstructions = number;
  } else {
    return error = "unknown option " + arg, false;
  }
  return true;
}

// Drive C: is the program's directory unless --root named one.
bool settleRoot(KcrunOptions& o, std::string& error) {
  // "GAMES/A.COM" gives "GAMES"; a bare "A.COM" has no parent path and gives ".".
  if (o.root.empty()) {
    std::filesystem::path directory = std::filesystem::path(o.program).parent_path();
    o.root = directory.empty() ? "." : directory.string();
  }
  // With an error_code the test does not throw: a path that cannot be examined counts as no
  // directory.
  std::error_code ec;
  if (!std::filesystem::is_directory(o.root, ec)) return error = "the root " + o.root + " is not a directory", false;
  return true;
}

}  // namespace

// Options, then the program and its command tail (after "--" too).
bool parseOptions(const std::vector<std::string>& args, KcrunOptions& o, std::string& error) {
  size_t i = 0;
  auto isOption = [&](const std::string& a) { return a == "-h" || (a.rfind("--", 0) == 0 && a != "--"); };
  for (; i < args.size() && isOption(args[i]); ++i) {
    if (!takeOption(args, i, o, error)) return false;
    // Returns before the program check, so "kcrun --help" needs no program; words after it are not
    // looked at.
    if (o.help || o.version) return true;
  }
  // Skipping "--" lets a program whose name starts with two dashes be named.
  if (i < args.size() && args[i] == "--") ++i;
  if (i < args.size()) {
    o.program = args[i];
    // In "--text A.COM --trace x" the tail is "--trace" and "x": options after the program belong
    // to the program.
    o.arguments.assign(args.begin() + static_cast<long>(i) + 1, args.end());
  }
  if (o.program.empty()) return error = "no program named", false;
  return settleRoot(o, error);
}

std::string helpText() {
  std::string text =
      "Usage: kcrun [options] PROGRAM.COM [command tail...]\n"
      "Runs a DOS .COM program here: in the terminal, in a pipe, in a script.\n"
      "Drive C: is the program's directory. The program's exit code is kcrun's.\n\n"
      "Options:\n"
      "  --root DIR              drive C: is DIR\n"
      "  --ticks N               the BIOS tick count starts at N (default: the time since midnight)\n"
      "  --max-instructions N    stop after exactly N instructions (exit code 255)\n"
      "  --dump-screen FILE      write the last text screen to FILE as UTF-8 lines\n"
      "  --text                  standard input and output as Linux text: UTF-8, LF line ends\n"
      "                          (default: the bytes as they are, as DOS has them)\n"
      "  --trace                 print every DOS and BIOS call on standard error\n"
      "  --trace=cpu             print every instruction on standard error: CS:IP, its bytes,\n"
      "                          its disassembly and the registers before it runs\n"
      "  --help, --version\n\n"
      "kcrun's own exit codes:\n";
  for (const auto& e : ownExits) text += "  " + std::to_string(e.code) + "  " + e.meaning + "\n";
  return text;
}

}  // namespace runner
