// A dialog of input lines under their labels, with OK and Anuluj: the
// debugger's questions (a value, a breakpoint's condition and count, a
// variable to watch).
#pragma once
#include <string>
#include <vector>

namespace kcdbg {

struct AskedField {
  std::string label;  // with its ~hot~ letter
  std::string value;  // shown first, the answer after OK
};

// False when cancelled; the fields keep what was typed after OK.
bool askFields(const std::string& title, std::vector<AskedField>& fields);

}  // namespace kcdbg
