// The module's exports as the page calls them: plain C functions named in
// the .wasm, numbers and addresses in, a reply (web/module/reply.h) out.
#pragma once
#include <cstdint>
#include <string_view>

#define KOLCAN_EXPORT(name) extern "C" __attribute__((export_name(#name), visibility("default")))

namespace kolcan::web {

// The bytes at address for size, as the page wrote them into the module's memory.
inline std::string_view bytesAt(const uint8_t* address, uint32_t size) {
  return {reinterpret_cast<const char*>(address), size};
}

}  // namespace kolcan::web
