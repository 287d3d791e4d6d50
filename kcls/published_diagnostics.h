// A program's diagnostics as the client gets them, one list for each file the
// compile read: kc's error and warnings, with the #WSTAW lines that led to an
// include file as related information, and a warning for each character of
// an open document that its code page lacks.
#pragma once
#include <map>
#include <string>

#include "kcls/protocol.h"
#include "kcls/workspace.h"

namespace kcls {

// By URI; a file without diagnostics gets an empty list.
std::map<std::string, Json> diagnosticsOf(const Analysis& analysis, Workspace& workspace);

}  // namespace kcls
