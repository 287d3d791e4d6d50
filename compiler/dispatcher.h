// The statement dispatcher and the work that links the two passes.
#pragma once

namespace kc {

// Reads the current source to its end, dispatching every statement.
void compileStatements();

// After the sizing pass: the checks on its counts, the data image and
// dataBase; after the emitting pass: the data image appended to the code.
void endOfPass();

}  // namespace kc
