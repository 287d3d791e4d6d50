/*
 * Reads the command line from left to right into Options and holds the help text. For "--root D
 * A.KCI -x" the root is D, the source A.KCI, and -x goes to the program.
 */
#include "kcdbg/options.h"

namespace kcdbg {

namespace {

constexpr std::string_view rootOption = "--root";

}  // namespace

// Options stop at the source's name (or "--"): what follows is the program's.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  size_t i = 0;
  for (; i < args.size() && args[i].starts_with("-") && args[i] != "--"; ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Returns at once, so help and version need no source and later arguments are not looked at.
      o.help = true;
      return true;
    }
    if (arg == "--version") {
      o.version = true;
      return true;
    }
    if (arg == rootOption && i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, even with a leading dash.
      o.root = args[++i];
    } else if (arg.starts_with(std::string(rootOption) + "=") && arg.size() > rootOption.size() + 1) {
      // The text after the "=" is the directory; a bare "--root=" fails the size test above and
      // falls to the error below.
      o.root = arg.substr(rootOption.size() + 1);
    } else if (arg == rootOption || arg.starts_with(std::string(rootOption) + "=")) {
      error = "--root needs a directory";
      return false;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // Skipping "--" lets the source's own name begin with a dash.
  if (i < args.size() && args[i] == "--") ++i;
  if (i >= args.size()) {
    error = "no source named";
    return false;
  }
  o.source = args[i];
  o.arguments.assign(args.begin() + static_cast<long>(i) + 1, args.end());
  return true;
}

// The keys are written out by hand and have to be kept in step with the tables in menus.cpp.
std::string helpText() {
  return "Usage: kcdbg [--root DIR] PROGRAM.KCI [command tail...]\n"
         "Debugs a Kolcan program at its source: compiles it in memory as kc would,\n"
         "then runs it statement by statement on kcrun's machine, full screen.\n"
         "A name without an extension gets .KCI; names match as kc matches them.\n"
         "Drive C: is the source's directory.\n\n"
         "Options:\n"
         "  --root DIR          drive C: is DIR\n"
         "  --help, --version\n\n"
         "Keys: F7 step into, F8 step over, F4 run to the cursor, F9 run, F2 breakpoint,\n"
         "Alt+F7 one instruction, Ctrl+F2 restart, Alt+F5 the program's screen,\n"
         "Ctrl+C break into a running program, F10 or Esc the menu, Alt+X quit.\n";
}

}  // namespace kcdbg
