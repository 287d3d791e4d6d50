#pragma once

namespace kc {

// KC.CFG: an optional first line "/I" and the include directory, stored in
// includeDirectory with a "\" at its end. Error 15 when it starts otherwise.
void readConfig();

}  // namespace kc
