// The stepping engine's view of a program, made from the compiler's map of
// it: the files in the order the statements first name them (the main
// source first), every statement with its code range, and the variables
// with the sigil their kind gives them in a source.
#pragma once
#include "compiler/program_map.h"
#include "runner/debug/program_table.h"

namespace kcdbg {

runner::debug::ProgramTable programTableOf(const kc::ProgramMap& map);

}  // namespace kcdbg
