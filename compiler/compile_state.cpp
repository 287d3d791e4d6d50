#include "compiler/compile_state.h"

#include "compiler/code_sink.h"
#include "compiler/source_reader.h"

namespace kc {

namespace {
CompileState* current = nullptr;
}

CompileState::CompileState() = default;
CompileState::~CompileState() = default;

CompileState& state() { return *current; }

StateBinding::StateBinding(CompileState& st) : previous_(current) { current = &st; }
StateBinding::~StateBinding() { current = previous_; }

}  // namespace kc
