#pragma once

namespace kc {

// KC.CFG: an optional first line "/I" and the include directory, stored in
// includeDirectory with a "\" added unless it ends in one (or in "/").
// Error 15 when the file starts otherwise.
void readConfig();

}  // namespace kc
