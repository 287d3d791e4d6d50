#pragma once

namespace kc {

// The "*" listing: every *.kci entry of the current directory, a TAB and its size.
void listSources();

}  // namespace kc
