// Making a window or dialog when memory may run out.
#pragma once
#include <new>
#include <utility>

#include "tui/app/program.h"

namespace tui {

// The new view, or null after the application's out-of-memory report.
template <class V, class... Args>
V* createdOrReported(Args&&... args) {
    try {
        return new V(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        Program::application()->reportOutOfMemory();
        return nullptr;
    }
}

}  // namespace tui
