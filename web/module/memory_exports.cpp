// Memory the page fills before a call and frees after it.
#include <cstdlib>

#include "web/module/exports.h"

KOLCAN_EXPORT(kolcan_alloc) void* kolcanAlloc(uint32_t size) { return std::malloc(size ? size : 1); }
KOLCAN_EXPORT(kolcan_free) void kolcanFree(void* address) { std::free(address); }
