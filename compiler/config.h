#pragma once

namespace kc {

// KC.CFG: an optional first line "/I" and the include directory, stored in
// includeDirectory with a "\" at its end. Error 15 when it starts otherwise.
void readConfig();

// The "*" listing: every *.kci entry of the current directory, a TAB and its size.
void listSources();

}  // namespace kc
