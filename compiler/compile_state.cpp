/*
 * Keeps the pointer behind state(); bindings nest, each restoring the one before, so they must end
 * in reverse order.
 */
#include "compiler/compile_state.h"

#include "compiler/code_sink.h"
#include "compiler/source_file.h"

namespace kc {

CompileState* boundState = nullptr;

CompileState::CompileState() = default;
CompileState::~CompileState() = default;

StateBinding::StateBinding(CompileState& st) : previous_(boundState) { boundState = &st; }
StateBinding::~StateBinding() { boundState = previous_; }

}  // namespace kc
